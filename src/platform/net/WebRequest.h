#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quor {

struct WebRequestOptions {
  // Seconds to open the connection, and to wait for each read or write on it.
  double connectTimeout = 5.0;
  double ioTimeout = 10.0;
  // Seconds for the whole request, answer included.
  double totalTimeout = 20.0;
  // An answer longer than this is an error (a hostile or broken server).
  size_t maxBytes = 4u << 20;
};

// One HTTP(S) or file:// request, run on the engine's web worker threads. Its answer
// reaches the request through the main-thread queue, so a routine that polls IsDone() sees
// the whole answer at once, in the frame's drain. Redirects are never followed, https
// certificates are always verified, and every request ends within its time-out: a server
// that does not answer in time (or trickles its answer) is an error, never a wait for ever.
class WebRequest {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;

  using Options = WebRequestOptions;

  // http://, https:// or file:// (a local path).
  static std::shared_ptr<WebRequest> Get(std::string url, Options options = {});
  // Posts exactly these body bytes with these headers (the content type among them).
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body, Headers headers, Options options = {});

  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  // A transport failure, a time-out, an answer too long, or a status outside 200-299.
  bool IsError() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  // 0 when no answer came.
  int Status() const { return status_; }
  const std::string& Text() const { return body_; }
  std::vector<uint8_t> Bytes() const { return {body_.begin(), body_.end()}; }
  // An answer header by name, any case.
  std::optional<std::string> ResponseHeader(std::string_view name) const;
  const std::string& Url() const { return url_; }

  // Only the worker module makes and finishes requests.
  struct Answer {
    int status = 0;
    std::string error;
    std::string body;
    Headers headers;
  };
  WebRequest(std::string method, std::string url, std::string body, Headers headers, Options options);
  const std::string& Method() const { return method_; }
  const std::string& Body() const { return requestBody_; }
  const Headers& RequestHeaders() const { return requestHeaders_; }
  const Options& GetOptions() const { return options_; }
  // On the main thread; the first finish wins.
  void Finish(Answer answer);

 private:
  std::string method_;
  std::string url_;
  std::string requestBody_;
  Headers requestHeaders_;
  Options options_;

  std::atomic<bool> done_{false};
  int status_ = 0;
  std::string error_;
  std::string body_;
  Headers responseHeaders_;
};

}  // namespace quor
