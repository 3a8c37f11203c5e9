// One transfer on a transfer thread, the state the awaiting coroutine shares with it, and what a
// network keeps for its transfers.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "http/client.hpp"
#include "http/network.hpp"
#include "core/completion.hpp"

namespace http::detail {

// Threads that run transfers, grown on demand up to a bound. Each keeps one easy handle, and
// with it the connections it has open; the thread that went idle last takes the next job, so
// requests in a row find their connection still open. Once the pool is destroyed (possibly by
// one of its own jobs) its threads finish what they run and then stay parked.
class TransferPool {
  struct State;

 public:
  // What a job runs with: its thread's easy handle, and a way to say that it is about to hand its
  // result back, so the thread counts as free for the next job rather than a new one being made.
  class Slot {
   public:
    CURL* easy() const { return easy_; }
    void handing_back();

   private:
    friend class TransferPool;
    Slot(CURL* easy, State* state) : easy_(easy), state_(state) {}
    CURL* easy_;
    State* state_;
    bool marked_ = false;
  };
  using Job = std::function<void(Slot&)>;
  TransferPool();
  ~TransferPool();
  TransferPool(const TransferPool&) = delete;
  TransferPool& operator=(const TransferPool&) = delete;
  void post(Job job);

 private:
  struct Worker {
    std::condition_variable cv;
    Job job;
  };
  struct State {
    std::mutex m;
    std::deque<Job> queue;
    std::vector<Worker*> idle;
    std::vector<std::thread> threads;
    std::size_t handing_back = 0;  // threads whose job is about to end
    bool stopping = false;
  };
  static void loop(std::shared_ptr<State> s);
  std::shared_ptr<State> state_;
};

struct NetworkCore {
  explicit NetworkCore(NetworkOptions options);
  ~NetworkCore();
  CURLSH* share = nullptr;
  std::mutex locks[CURL_LOCK_DATA_LAST];
  curl_slist* connect_to = nullptr;  // the test routes, when a test configuration names any
  lib::async::Semaphore fetch_limit;
  lib::async::KeyedMutex file_claims;
  TransferPool pool;  // last member: its threads end before the rest goes
};

using Head = ResponseHead;

enum class Want { undecided, stream, discard };

// What one attempt of an exchange came to.
struct ExchangeOutcome {
  bool answered = false;  // a final head arrived
  int status = 0;
  std::string url;        // the final URL
  lib::Status result;     // the transport failure, begin()'s error or end()'s result
};

struct Transfer {
  Transfer(Request r, std::shared_ptr<lib::Completion<lib::Result<Response>>> done);
  Transfer(Request r, std::shared_ptr<Exchange> exchange, std::shared_ptr<lib::Completion<ExchangeOutcome>> done);

  Request request;
  lib::async::Semaphore::Permit permit;  // the turn in the network's fetch limit
  std::shared_ptr<lib::Completion<lib::Result<Response>>> head_done;  // reset once used

  // An exchange runs entirely on the transfer thread and completes once, at its end.
  std::shared_ptr<Exchange> exchange;
  std::shared_ptr<lib::Completion<ExchangeOutcome>> exchange_done;
  bool begun = false;

  std::mutex m;
  std::condition_variable cv;
  Head head;
  bool head_sent = false;
  std::atomic<Want> want{Want::undecided};
  std::shared_ptr<BodySink> sink;
  std::shared_ptr<lib::Completion<lib::Result<std::uint64_t>>> body_done;
  bool finished = false;
  std::optional<lib::Result<std::uint64_t>> body_result;  // when finished before the body was asked for

  // Used on the transfer thread only.
  TransferPool::Slot* slot = nullptr;
  std::vector<Header> incoming;
  std::uint64_t delivered = 0;
  std::uint64_t discarded = 0;
  std::optional<lib::CommandError> sink_error;
  char error_buffer[CURL_ERROR_SIZE] = {0};
};

// Starts the transfer on a transfer thread of its client's network.
void start(std::shared_ptr<Transfer> transfer);
// Tells a waiting transfer what to do with its body.
void decide(Transfer& t, Want want, std::shared_ptr<BodySink> sink,
            std::shared_ptr<lib::Completion<lib::Result<std::uint64_t>>> done,
            std::optional<lib::Result<std::uint64_t>>* finished_result);

}  // namespace http::detail
