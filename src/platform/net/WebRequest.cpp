/*
 * Runs web requests and local file reads on up to four background threads and brings their answers
 * back to the main thread. Get and Post build a request and pass it to the current engine's
 * WebWorkers, which lists it in inFlight_ for the deadline check and in queue_ for a thread to
 * take. Run turns it into an Answer, and a task posted to MainThread hands that to Finish.
 * BeginFrame finishes overdue requests itself, so Finish can be called twice for one request, and
 * the later call changes nothing.
 */
#include "platform/net/WebRequest.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "platform/engine/Engine.h"
#include "platform/app/Log.h"
#include "platform/app/MainThread.h"
#include "platform/storage/Files.h"

namespace quor {
namespace {

using Clock = std::chrono::steady_clock;

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values other than EOF, so bytes from 0x80 up must
           // go through unsigned char.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

struct Target {
  std::string origin;  // "http://host:port"
  std::string path;    // "/path?query"
};

// Splits an http(s) address; none for anything else, or for one with blanks or control
// characters (which would change the request line or its headers).
std::optional<Target> SplitUrl(const std::string& url) {
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return std::nullopt;
  }
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return std::nullopt;
  const std::string name = url.substr(0, scheme);
  if (name != "http" && name != "https") return std::nullopt;
  // Starting at scheme + 3 passes the slashes of "://"; for http that is index 7. Without a later
  // slash the whole address is the origin and the path is "/".
  const size_t slash = url.find('/', scheme + 3);
  Target t;
  t.origin = url.substr(0, slash);
  t.path = slash == std::string::npos ? "/" : url.substr(slash);
  if (t.origin.size() <= scheme + 3) return std::nullopt;
  return t;
}

void SetTimeout(double seconds, const std::function<void(time_t, time_t)>& set) {
  // The lower bound keeps a zero or negative setting from becoming a zero time-out. 2.5 seconds
  // are passed on as 2 seconds and 500000 microseconds.
  const double s = std::max(0.001, seconds);
  const double whole = std::floor(s);
  set(static_cast<time_t>(whole), static_cast<time_t>((s - whole) * 1e6));
}

}  // namespace

// The worker threads of one engine, and the clock that ends requests past their time.
class WebWorkers : public EngineModule {
 public:
  static constexpr int Threads = 4;

  ~WebWorkers() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      queue_.clear();
      // Breaks off transfers under way, so that the joins below need not wait for a slow server.
      for (auto& a : active_) a.client->stop();
    }
    wake_.notify_all();
    // The mutex is free again here: the workers need it to see stopping_ and return.
    for (auto& t : threads_) t.join();
  }

  void Start(std::shared_ptr<WebRequest> request) {
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(request->GetOptions().totalTimeout));
    inFlight_.push_back({request, deadline});
    {
      std::lock_guard lock(mutex_);
      queue_.push_back({std::move(request), deadline});
      // Threads start on demand. With one idle thread and one queued request, 1 < 1 + 0 fails and
      // the idle thread takes it; with that thread busy in active_, 1 < 1 + 1 starts a second.
      if (threads_.size() < static_cast<size_t>(Threads) && threads_.size() < queue_.size() + active_.size()) {
        threads_.emplace_back([this] { Work(); });
      }
    }
    wake_.notify_one();
  }

  // Ends whatever ran past its time, and forgets what is done.
  void BeginFrame() override {
    const auto now = Clock::now();
    for (auto& f : inFlight_) {
      if (f.request->IsDone() || now < f.deadline) continue;
      Log::Warning("The request to " + f.request->Url() + " timed out");
      f.request->Finish({0, "The request timed out", {}, {}});
      std::lock_guard lock(mutex_);
      for (auto& a : active_) {
        // The pointer is still good: Run removes its entry under this mutex before its client goes
        // out of scope.
        if (a.request == f.request.get()) a.client->stop();
      }
    }
    // Also drops requests that finished normally. Until then this list keeps a request alive even
    // if its caller let go of it.
    std::erase_if(inFlight_, [](const InFlight& f) { return f.request->IsDone(); });
  }

 private:
  struct InFlight {
    std::shared_ptr<WebRequest> request;
    Clock::time_point deadline;
  };
  struct Active {
    const WebRequest* request;
    httplib::Client* client;
  };

  void Work() {
    for (;;) {
      InFlight job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      WebRequest::Answer answer = Run(*job.request, job.deadline);
      std::lock_guard lock(mutex_);
      // The destructor sets stopping_ under the same mutex, so no answer is posted once shutdown
      // has begun.
      if (stopping_) return;
      MainThread::Post([request = std::move(job.request), answer = std::move(answer)]() mutable {
        request->Finish(std::move(answer));
      });
    }
  }

  WebRequest::Answer Run(const WebRequest& request, Clock::time_point deadline) {
    const std::string& url = request.Url();
    if (url.rfind("file://", 0) == 0) return ReadFile(url.substr(7));
    const auto target = SplitUrl(url);
    if (!target) return {0, "Not an http or https address: " + url, {}, {}};

    httplib::Client client(target->origin);
    if (!client.is_valid()) return {0, "Cannot reach " + target->origin, {}, {}};
    const WebRequest::Options& o = request.GetOptions();
    SetTimeout(o.connectTimeout, [&](time_t s, time_t us) { client.set_connection_timeout(s, us); });
    SetTimeout(o.ioTimeout, [&](time_t s, time_t us) {
      client.set_read_timeout(s, us);
      client.set_write_timeout(s, us);
    });
    client.set_follow_location(false);
    client.set_keep_alive(false);
    client.set_url_encode(false);
    client.enable_server_certificate_verification(true);

    httplib::Request req;
    req.method = request.Method();
    req.path = target->path;
    for (auto& [name, value] : request.RequestHeaders()) req.headers.emplace(name, value);
    req.body = request.Body();
    std::string body;
    bool tooLong = false, late = false;
    // Collects the answer piece by piece, so that a trickling or oversized one is cut off midway.
    // With maxBytes at 100 and 90 bytes held, a piece of 10 is taken and one of 11 ends the
    // transfer. Returning false makes send fail.
    req.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t) {
      late = Clock::now() >= deadline;
      tooLong = body.size() + length > o.maxBytes;
      if (late || tooLong) return false;
      body.append(data, length);
      return true;
    };

    {
      std::lock_guard lock(mutex_);
      // Checked in the same locked step that registers the client: either the destructor finds the
      // client in active_, or this sees stopping_.
      if (stopping_) return {0, "The engine stopped", {}, {}};
      active_.push_back({&request, &client});
    }
    httplib::Result result = client.send(req);
    {
      std::lock_guard lock(mutex_);
      std::erase_if(active_, [&](const Active& a) { return a.client == &client; });
    }

    WebRequest::Answer answer;
    // A transfer ended by the receiver also leaves no result, so its own reasons come before the
    // library's general error.
    if (tooLong) answer.error = "The answer is longer than " + std::to_string(o.maxBytes) + " bytes";
    else if (late) answer.error = "The request timed out";
    else if (!result) answer.error = httplib::to_string(result.error());
    if (!result) return answer;
    answer.status = result->status;
    answer.body = std::move(body);
    for (auto& [name, value] : result->headers) answer.headers.emplace_back(name, value);
    // The body and headers of such an answer are kept beside the error. A redirect ends here too:
    // 302 gives "HTTP status 302", with its headers still readable.
    if (answer.error.empty() && (answer.status < 200 || answer.status > 299)) {
      answer.error = "HTTP status " + std::to_string(answer.status);
    }
    return answer;
  }

  static WebRequest::Answer ReadFile(const std::string& path) {
    auto bytes = Files::ReadBytes(path);
    if (!bytes) return {0, "Cannot read " + path, {}, {}};
    // Status 200 lets a file that was read pass for a successful web answer.
    return {200, {}, std::string(bytes->begin(), bytes->end()), {}};
  }

  std::vector<InFlight> inFlight_;  // main thread only

  // Guards queue_, active_ and stopping_, which the main thread shares with the workers.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<InFlight> queue_;
  std::vector<Active> active_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

QUOR_ENGINE_MODULE(WebWorkers, 6, [](const EngineConfig&) { return std::make_unique<WebWorkers>(); });

WebRequest::WebRequest(std::string method, std::string url, std::string body, Headers headers, Options options)
    : method_(std::move(method)),
      url_(std::move(url)),
      requestBody_(std::move(body)),
      requestHeaders_(std::move(headers)),
      options_(options) {}

namespace {

std::shared_ptr<WebRequest> Send(std::shared_ptr<WebRequest> request) {
  WebWorkers* workers = Engine::Exists() ? Engine::Current().Module<WebWorkers>() : nullptr;
  if (!workers) {
    // Finished on the spot, so a caller that polls IsDone() gets an error instead of waiting.
    request->Finish({0, "There is no engine to send the request", {}, {}});
    return request;
  }
  workers->Start(request);
  return request;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, Options options) {
  return Send(std::make_shared<WebRequest>("GET", std::move(url), std::string(), Headers{}, options));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, Headers headers, Options options) {
  return Send(std::make_shared<WebRequest>("POST", std::move(url), std::move(body), std::move(headers), options));
}

void WebRequest::Finish(Answer answer) {
  if (IsDone()) return;
  status_ = answer.status;
  error_ = std::move(answer.error);
  body_ = std::move(answer.body);
  responseHeaders_ = std::move(answer.headers);
  // Stored last, with release order: whoever sees true through the acquire load in IsDone() also
  // sees the fields written above.
  done_.store(true, std::memory_order_release);
}

std::optional<std::string> WebRequest::ResponseHeader(std::string_view name) const {
  for (auto& [key, value] : responseHeaders_) {
    // When a header occurs more than once, the first one is returned.
    if (SameName(key, name)) return value;
  }
  return std::nullopt;
}

}  // namespace quor
