#include "transfer/http.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <climits>

#include "platform/cp1250.h"
#include "platform/files.h"

namespace vektrano::transfer {

namespace {

constexpr qint64 kChunk = 1025;
constexpr int kMaxRedirects = 5;

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Header values come from settings and the caller; a line break would let
// them add headers of their own.
QByteArray headerValue(const std::string& text) {
  QByteArray out;
  for (char c : text)
    if (c != '\r' && c != '\n' && c != '\0') out.append(c);
  return out;
}

// The operator's proxy settings, except for this machine, which no proxy
// can reach on our behalf.
class ProxyFactory final : public QNetworkProxyFactory {
 public:
  QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
    const QString host = query.peerHostName();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback())
      return {QNetworkProxy(QNetworkProxy::NoProxy)};
    return systemProxyForQuery(query);
  }
};

// A plain decimal Content-Length that fits the events' Integer, or -1.
int parseContentLength(const QByteArray& raw) {
  const QByteArray v = raw.trimmed();
  if (v.isEmpty() || v.size() > 10) return -1;
  qint64 n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n > INT_MAX ? -1 : static_cast<int>(n);
}

}  // namespace

void SplitUrl(const std::string& URL, std::string& Host, std::string& Path) {
  std::string rest = startsWithNoCase(URL, "http://") ? URL.substr(7) : URL;
  const size_t slash = rest.find('/');
  if (slash == std::string::npos) {
    Host.clear();
    Path = rest;
    return;
  }
  Host = rest.substr(0, slash);
  Path = rest.substr(slash);
}

// One download. Lives on the main thread; Qt's network thread moves the
// bytes. Ends exactly once, always through a queued call, and frees itself
// after telling its owner.
class THTTPGetThread : public QObject {
 public:
  struct Copies {
    std::string URL, Agent, AcceptTypes, FileName, UserName, Password, PostQuery, Referer;
    bool BinaryData = false;
    bool UseCache = false;
    bool ToFile = true;
    int TimeoutMs = kStallTimeoutMs;
    int LowSpeedBytes = kLowSpeedBytes;
    int LowSpeedTimeMs = kLowSpeedTimeMs;
    int DeadlineMs = kDeadlineMs;
    int64_t MaxSize = kMaxDownloadBytes;
  };

  THTTPGetThread(Copies c, std::function<void(int, int)> progress, std::function<void(THTTPGetThread&)> onEnd)
      : c_(std::move(c)), progress_(std::move(progress)), onEnd_(std::move(onEnd)) {}

  const Copies& copies() const { return c_; }
  bool Result() const { return result_; }
  int ContentLength() const { return contentLength_; }
  const std::string& Body() const { return body_; }
  const std::string& Reason() const { return reason_; }

  void Start() {
    std::string host, path;
    SplitUrl(c_.URL, host, path);
    const QUrl url(QStringLiteral("http://") + platform::toQString(host + path), QUrl::TolerantMode);
    if (host.empty() || !url.isValid() || url.host().isEmpty())
      return fail("Adresa " + c_.URL + " není platná adresa serveru.");

    QNetworkRequest req(url);
    req.setRawHeader("Accept", headerValue(c_.AcceptTypes));
    if (!c_.Agent.empty()) req.setRawHeader("User-Agent", headerValue(c_.Agent));
    if (!c_.Referer.empty()) req.setRawHeader("Referer", headerValue(c_.Referer));
    // Bytes as sent, so that their count can be held against Content-Length.
    req.setRawHeader("Accept-Encoding", "identity");
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                     c_.UseCache ? QNetworkRequest::PreferNetwork : QNetworkRequest::AlwaysNetwork);
    // Followed here, hop by hop: Qt's own following can hand over the
    // headers of several replies merged into one.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    req.setTransferTimeout(c_.TimeoutMs);

    nam_.setProxyFactory(new ProxyFactory);
    QObject::connect(&nam_, &QNetworkAccessManager::authenticationRequired, this,
                     [this](QNetworkReply*, QAuthenticator* auth) {
                       // Offered once: a refusal then ends the download.
                       if (credentialsOffered_ || (c_.UserName.empty() && c_.Password.empty())) return;
                       credentialsOffered_ = true;
                       auth->setUser(platform::toQString(c_.UserName));
                       auth->setPassword(platform::toQString(c_.Password));
                     });
    clock_.start();
    QObject::connect(&watch_, &QTimer::timeout, this, [this] { watch(); });
    watch_.start(std::clamp(c_.LowSpeedTimeMs / 4, 50, 1000));
    send(req, !c_.PostQuery.empty());
  }

  // Asks the download to stop; it ends as failed.
  void Terminate() { fail("Stahování bylo přerušeno."); }

  // The owner is gone: no more calls out.
  void Detach() {
    progress_ = nullptr;
    onEnd_ = nullptr;
  }

 private:
  int status() const { return reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

  static bool isRedirect(int code) { return code == 301 || code == 302 || code == 303 || code == 307 || code == 308; }

  void send(QNetworkRequest req, bool post) {
    if (post) {
      req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
      reply_ = nam_.post(req, QByteArray::fromStdString(c_.PostQuery));
    } else {
      reply_ = nam_.get(req);
    }
    request_ = req;
    post_ = post;
    // What Qt holds for us is bounded whatever the server sends.
    reply_->setReadBufferSize(64 * 1024);
    QObject::connect(reply_, &QNetworkReply::metaDataChanged, this, [this] { begin(); });
    QObject::connect(reply_, &QNetworkReply::readyRead, this, [this] { readChunks(); });
    QObject::connect(reply_, &QNetworkReply::finished, this, [this] { replyFinished(); });
  }

  // A redirect reply has ended: sends the next hop, or false when it may not
  // be followed (too many hops, no target, not HTTP, HTTPS to HTTP).
  bool follow() {
    const QUrl location = reply_->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (!location.isValid() || ++hops_ > kMaxRedirects) return false;
    const QUrl target = reply_->url().resolved(location);
    const QString scheme = target.scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || target.host().isEmpty())
      return false;
    if (reply_->url().scheme().toLower() == QLatin1String("https") && scheme == QLatin1String("http")) return false;
    const int code = status();
    QObject::disconnect(reply_, nullptr, this, nullptr);
    reply_->deleteLater();
    QNetworkRequest next = request_;
    next.setUrl(target);
    // As browsers do: only 307 and 308 repeat a POST.
    send(next, post_ && (code == 307 || code == 308));
    return true;
  }

  // The final reply's headers: only a 2xx reply is read.
  bool begin() {
    if (ended_) return false;
    if (begun_) return true;
    const int code = status();
    if (isRedirect(code)) return false;  // its body is not the download
    if (code < 200 || code >= 300) {
      fail("Server odpověděl chybou " + std::to_string(code) + ".");
      return false;
    }
    const bool hasLength = reply_->hasRawHeader("Content-Length");
    if (hasLength) {
      const QByteArray raw = reply_->rawHeader("Content-Length").trimmed();
      contentLength_ = parseContentLength(raw);
      if (contentLength_ < 0 || contentLength_ > c_.MaxSize) {
        contentLength_ = 0;
        // A number too long for the events is too large for any limit.
        if (!raw.isEmpty() && raw.size() <= 19 && std::all_of(raw.begin(), raw.end(), [](char ch) {
              return ch >= '0' && ch <= '9';
            }))
          fail(tooLarge("ohlásil", raw.toStdString()));
        else
          fail("Server ohlásil neplatnou délku souboru.");
        return false;
      }
    } else if (c_.BinaryData) {
      fail("Server neohlásil délku souboru.");
      return false;
    }
    if (c_.ToFile) {
      file_.setFileName(QFile::decodeName(QByteArray::fromStdString(platform::fsPath(c_.FileName).string())));
      if (c_.FileName.empty() || !file_.open(QIODevice::WriteOnly)) {
        fail("Soubor " + platform::pathText(c_.FileName) + " nelze zapsat.");
        return false;
      }
    }
    begun_ = true;
    return true;
  }

  void readChunks() {
    if (!begin()) return;
    char buf[kChunk];
    while (!ended_ && reply_->bytesAvailable() > 0) {
      const qint64 n = reply_->read(buf, kChunk);
      if (n <= 0) break;
      if (total_ > INT_MAX - n || total_ + n > c_.MaxSize) return fail(tooLarge("poslal", ""));
      if (contentLength_ > 0 && total_ + n > contentLength_)
        return fail("Server poslal víc dat, než ohlásil.");
      if (c_.ToFile) {
        if (file_.write(buf, n) != n) return fail("Soubor " + platform::pathText(c_.FileName) + " nelze zapsat.");
      } else {
        body_.append(buf, static_cast<size_t>(n));
      }
      total_ += static_cast<int>(n);
      if (progress_) {
        // The handler may abort or drop its owner; both end the loop.
        QPointer<THTTPGetThread> self(this);
        progress_(contentLength_, total_);
        if (!self) return;
      }
    }
  }

  void replyFinished() {
    if (ended_) return;
    if (!begun_ && isRedirect(status())) {
      if (!follow()) fail("Server přesměroval stahování na adresu, kam se nesmí.");
      return;
    }
    if (reply_->error() == QNetworkReply::OperationCanceledError)
      return fail("Server " + std::to_string(c_.TimeoutMs / 1000) + " s neposlal žádná data.");
    if (reply_->error() != QNetworkReply::NoError) {
      // Bytes that came before the connection broke are still counted.
      readChunks();
      if (ended_) return;
      return fail("Spojení se serverem se nezdařilo nebo se přerušilo.");
    }
    readChunks();
    if (ended_) return;
    if (!begun_) return fail("Server neposlal žádnou odpověď.");
    if (c_.ToFile && total_ != contentLength_)
      return fail("Server poslal jen " + std::to_string(total_) + " z ohlášených " +
                  std::to_string(contentLength_) + " bajtů.");
    if (!c_.ToFile && total_ == 0) return fail("Server neposlal žádná data.");
    if (c_.ToFile && !file_.commit()) return fail("Soubor " + platform::pathText(c_.FileName) + " nelze zapsat.");
    finish(true);
  }

  // The transfer limits, checked a few times a second whatever the server does.
  void watch() {
    if (ended_) return;
    const qint64 now = clock_.elapsed();
    if (c_.DeadlineMs > 0 && now >= c_.DeadlineMs)
      return fail("Stahování trvalo déle než " + duration(c_.DeadlineMs) + ", bylo ukončeno.");
    if (c_.LowSpeedTimeMs > 0 && now - windowStart_ >= c_.LowSpeedTimeMs) {
      if (total_ - windowBytes_ < c_.LowSpeedBytes)
        return fail("Server posílá data příliš pomalu (méně než " + std::to_string(c_.LowSpeedBytes) +
                    " bajtů za " + duration(c_.LowSpeedTimeMs) + "), stahování bylo ukončeno.");
      windowStart_ = now;
      windowBytes_ = total_;
    }
  }

  static std::string duration(int ms) {
    if (ms >= 60000 && ms % 60000 == 0) return std::to_string(ms / 60000) + " min";
    if (ms >= 1000 && ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
    return std::to_string(ms) + " ms";
  }

  std::string tooLarge(const char* verb, const std::string& announced) const {
    std::string size = c_.MaxSize >= (int64_t{1} << 20) && c_.MaxSize % (int64_t{1} << 20) == 0
                           ? std::to_string(c_.MaxSize >> 20) + " MiB"
                           : std::to_string(c_.MaxSize) + " bajtů";
    return std::string("Server ") + verb + " soubor " + (announced.empty() ? "" : "o " + announced + " bajtech ") +
           "větší, než je dovoleno (nejvýše " + size + ").";
  }

  void fail(const std::string& reason) {
    if (ended_) return;
    reason_ = reason;
    finish(false);
  }

  void finish(bool ok) {
    if (ended_) return;
    ended_ = true;
    result_ = ok;
    watch_.stop();
    if (!ok && file_.isOpen()) {
      file_.cancelWriting();
      file_.commit();  // removes the temporary file now
    }
    if (reply_) QObject::disconnect(reply_, nullptr, this, nullptr);
    // The reply is dropped from the event loop, never inside one of its own
    // signals; deleting it closes its connection without a further signal.
    QMetaObject::invokeMethod(
        this,
        [this] {
          delete reply_;
          reply_ = nullptr;
          if (onEnd_) {
            auto end = std::move(onEnd_);
            onEnd_ = nullptr;
            end(*this);
          }
          deleteLater();
        },
        Qt::QueuedConnection);
  }

  Copies c_;
  std::function<void(int, int)> progress_;
  std::function<void(THTTPGetThread&)> onEnd_;
  QNetworkAccessManager nam_;
  QNetworkReply* reply_ = nullptr;  // owned by nam_
  QNetworkRequest request_;         // of the current hop
  bool post_ = false;
  int hops_ = 0;
  QSaveFile file_;
  std::string body_;
  std::string reason_;
  QTimer watch_;
  QElapsedTimer clock_;
  qint64 windowStart_ = 0;
  int windowBytes_ = 0;
  int contentLength_ = 0;
  int total_ = 0;
  bool begun_ = false;
  bool ended_ = false;
  bool result_ = false;
  bool credentialsOffered_ = false;
};

THTTPGet::THTTPGet() : alive_(std::make_shared<bool>(true)) {}

THTTPGet::~THTTPGet() {
  *alive_ = false;
  if (worker_) {
    worker_->Detach();
    worker_->Terminate();
    worker_ = nullptr;
  }
}

void THTTPGet::StartDownload() {
  if (worker_) return;
  if (!QCoreApplication::instance()) {
    // Nothing would ever deliver the end.
    result_ = false;
    ErrorText = "Stahování se nezdařilo.";
    if (OnError) OnError(*this);
    return;
  }
  THTTPGetThread::Copies c;
  c.URL = URL;
  c.Agent = Agent;
  c.AcceptTypes = AcceptTypes;
  c.FileName = FileName;
  c.UserName = UserName;
  c.Password = Password;
  c.PostQuery = PostQuery;
  c.Referer = Referer;
  c.BinaryData = BinaryData;
  c.UseCache = UseCache;
  c.ToFile = true;
  c.TimeoutMs = TimeoutMs;
  c.LowSpeedBytes = LowSpeedBytes;
  c.LowSpeedTimeMs = LowSpeedTimeMs;
  c.DeadlineMs = DeadlineMs;
  c.MaxSize = MaxSize;
  ErrorText.clear();
  worker_ = new THTTPGetThread(
      std::move(c),
      [this](int total, int readed) {
        if (OnProgress) OnProgress(*this, total, readed);
      },
      [this](THTTPGetThread& w) { DownloadFinished(w); });
  worker_->Start();
  if (WaitThread) {
    const auto alive = alive_;
    while (*alive && worker_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

void THTTPGet::AbortDownload() {
  if (worker_) worker_->Terminate();
}

void THTTPGet::DownloadFinished(THTTPGetThread& worker) {
  result_ = worker.Result();
  ErrorText = result_ ? std::string() : worker.Reason().empty() ? "Stahování se nezdařilo." : worker.Reason();
  // Cleared before the events, so that a handler may start the next download.
  worker_ = nullptr;
  if (result_) {
    if (worker.copies().ToFile) {
      if (OnDoneFile) OnDoneFile(*this, worker.copies().FileName, worker.ContentLength());
    } else if (OnDoneString) {
      OnDoneString(*this, worker.Body());
    }
  } else if (OnError) {
    OnError(*this);
  }
}

}  // namespace vektrano::transfer
