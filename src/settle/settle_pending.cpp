// Stand-ins until the instances subsystem builds settle: scheduling and the pre-read do nothing.
#include "settle/settle.hpp"

namespace settle {

void schedule_settle(std::string, std::chrono::nanoseconds) {}

void preread_files() {}

}  // namespace settle
