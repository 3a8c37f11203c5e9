// Uploading the queue in batches to the product service.
#include <fstream>

#include <asio/this_coro.hpp>

#include "analytics/state.hpp"
#include "http/client.hpp"
#include "http/network.hpp"
#include "http/session.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"

namespace analytics {

namespace {

// Together with kBatchesPerRun this caps one flush at 20 × 100 = 2000 queue lines; what remains
// waits for the next flush.
constexpr std::size_t kLinesPerBatch = 100;
constexpr int kBatchesPerRun = 20;
constexpr std::chrono::seconds kRequestLimit{10};

nlohmann::json or_null(const std::optional<std::string>& v) { return v ? nlohmann::json(*v) : nlohmann::json(nullptr); }

// Every line gets its newline back, the last one included, so an event appended later starts on a
// line of its own. With `from` at or past the end the result is empty.
std::string join_lines(const std::vector<std::string_view>& lines, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < lines.size(); ++i) {
    out.append(lines[i]);
    out += '\n';
  }
  return out;
}

// Takes the first non-empty PRETTY_NAME value; 12 is the length of that key with its "=".
// PRETTY_NAME="Debian" yields Debian, as a leading quote removes the first and last characters. If
// the file cannot be opened, the first getline fails and the result is "linux".
std::string linux_product_name() {
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    std::string v = line.substr(12);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
    if (!v.empty()) return v;
  }
  return "linux";
}

struct Batch {
  // Counts queue lines, not events: drop_sent removes this many lines, whatever number of events
  // they gave.
  std::size_t lines = 0;
  std::vector<Event> events;
  std::string install_id;
  Context ctx;
};

// Steps of one pass under the analytics lock: the batch to send, or nothing to stop the run.
std::optional<Batch> take_batch(Analytics& a) {
  auto& s = a;
  // Covers the mode check, the id and the queue read, and is released on return, before any
  // network wait.
  std::lock_guard lock(s.lock);
  if (s.mode != Mode::on) return std::nullopt;
  auto id = load_or_create_id();
  if (!id) return std::nullopt;
  std::string text = detail::read_queue_text();
  auto lines = split_lines(text);
  Batch b;
  // A queue of 250 lines goes out as 100, 100 and 50; the next pass then finds no lines and ends
  // the run.
  b.lines = std::min(kLinesPerBatch, lines.size());
  if (b.lines == 0) return std::nullopt;
  std::size_t index = 0, allowance = b.lines;
  while (auto e = next_queued_event(lines, &index, &allowance)) b.events.push_back(std::move(*e));
  b.install_id = std::move(*id);
  b.ctx = s.ctx;
  return b;
}

bool still_on(Analytics& a) {
  auto& s = a;
  std::lock_guard lock(s.lock);
  return s.mode == Mode::on;
}

// Removes the sent lines from the front of the queue; false when consent has gone meanwhile.
bool drop_sent(Analytics& a, std::size_t n) {
  auto& s = a;
  std::lock_guard lock(s.lock);
  if (s.mode != Mode::on) return false;
  // Read afresh, because the lock was free during the request and lines may have been added at the
  // end. Using the same reader as take_batch keeps the count in step, since both leave out lines
  // that are not UTF-8. With 130 lines now and 100 sent, the last 30 are written back.
  std::string text = detail::read_queue_text();
  auto lines = split_lines(text);
  std::error_code ec;
  if (lines.size() > n) (void)util::write_file_atomic(detail::queue_path(), join_lines(lines, n), 0600);
  else std::filesystem::remove(detail::queue_path(), ec);
  return true;
}

// True tells analytics_flush to try another batch; false ends the run, whether nothing is left,
// statistics are off or the request failed.
lib::Task<bool> upload_pass(Analytics& a, const http::ServiceSessionSlot& sessions,
                            std::shared_ptr<http::Client> client) {
  std::optional<Batch> batch = take_batch(a);
  if (!batch) co_return false;
  std::optional<std::string> token;
  if (batch->ctx.account) token = sessions.cached(*batch->ctx.account);
  std::optional<std::string> uuid;
  // The account id goes into the body only along with a session token; without one the upload
  // carries just the install id.
  if (token) uuid = batch->ctx.account;
  nlohmann::json body = upload_body(batch->events, batch->install_id, batch->ctx, uuid);

  std::shared_ptr<http::Client> via = token ? client->network().service_client() : client;
  std::string url = http::service_base_url() + "/v1/telemetry";
  http::Request q = http::request(via, "POST", std::move(url));
  if (token) q.header("x-brunde-session", *token);
  http::json_body(q, body);
  q.timeout(kRequestLimit);
  // The player may have said no while the batch was being made: look again right before sending.
  if (!still_on(a)) co_return false;
  // No std::mutex is held here: the coroutine may be suspended for up to kRequestLimit, and code
  // needing the analytics lock must be able to run meanwhile.
  lib::Result<http::Response> answer = co_await http::send(std::move(q));
  if (!answer.ok()) co_return false;
  int status = answer->status();
  // A 400 counts as done, like a 2xx: if kept, the same lines would stay at the head of the queue
  // and hold up those behind them. Other statuses leave the lines for a later flush.
  if (!((status >= 200 && status <= 299) || status == 400)) co_return false;
  co_return drop_sent(a, batch->lines);
}

}  // namespace

// Made on the first call and unchanged until the process exits, so all uploads of one run share
// the same "sess" value.
const std::string& run_id() {
  static const std::string id = util::uuid_v4();
  return id;
}

const std::string& system_name() {
  static const std::string name = linux_product_name();
  return name;
}

nlohmann::json upload_body(const std::vector<Event>& events, const std::string& install_id, const Context& ctx,
                           const std::optional<std::string>& account_with_session) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& e : events) {
    nlohmann::json item = {{"name", e.name}, {"ts", e.ts}};
    // Events without props leave the key out, whereas a missing "loc" or "tz" is sent as an
    // explicit null.
    if (!e.props.is_null()) item["props"] = e.props;
    list.push_back(std::move(item));
  }
  nlohmann::json body = {
      {"ctx", {{"app", OSTREL_VERSION}, {"loc", or_null(ctx.loc)}, {"os", system_name()}, {"tz", or_null(ctx.tz)}}},
      {"events", std::move(list)},
      {"inst", install_id},
      {"sess", run_id()},
      {"src", "launcher"},
  };
  if (account_with_session) body["uuid"] = *account_with_session;
  return body;
}

lib::Task<void> analytics_flush(Analytics& a, const http::ServiceSessionSlot& sessions,
                                std::shared_ptr<http::Client> client) {
  // Held until the flush ends, so flushes take turns. Two at once could send the same batch and
  // then each drop 100 lines, losing lines that were not sent.
  auto turn = co_await a.upload_lock.lock();
  try {
    for (int pass = 0; pass < kBatchesPerRun; ++pass) {
      bool more = co_await upload_pass(a, sessions, client);
      if (!more) break;
    }
  } catch (...) {
    // Usage statistics never fail loudly.
  }
}

}  // namespace analytics
