// One transfer on a transfer thread, and the state the awaiting coroutine shares with it.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "http/client.hpp"
#include "lib/completion.hpp"

namespace http::detail {

// What every client keeps: its libcurl share (DNS cache, TLS sessions).
struct ClientCore {
  ClientCore();
  ~ClientCore();
  CURLSH* share = nullptr;
  std::mutex locks[CURL_LOCK_DATA_LAST];
};

struct Head {
  int status = 0;
  std::string url;
  std::optional<std::uint64_t> length;
  std::vector<Header> headers;
};

enum class Want { undecided, stream, discard };

struct Transfer {
  Transfer(Request r, std::shared_ptr<lib::Completion<lib::Result<Response>>> done);

  Request request;
  std::shared_ptr<lib::Completion<lib::Result<Response>>> head_done;  // reset once used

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
  std::vector<Header> incoming;
  std::uint64_t delivered = 0;
  std::uint64_t discarded = 0;
  std::optional<lib::CommandError> sink_error;
  char error_buffer[CURL_ERROR_SIZE] = {0};
};

// Starts the transfer on a transfer thread.
void start(std::shared_ptr<Transfer> transfer);
// Tells a waiting transfer what to do with its body.
void decide(Transfer& t, Want want, std::shared_ptr<BodySink> sink,
            std::shared_ptr<lib::Completion<lib::Result<std::uint64_t>>> done,
            std::optional<lib::Result<std::uint64_t>>* finished_result);

}  // namespace http::detail
