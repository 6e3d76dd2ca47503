// The internet update against a hostile server on 127.0.0.1: an update list
// announced as 2,000,000,000 bytes (and streamed as fast as the socket
// takes it), and a zip bomb (a 4 MB class archive whose two entries unpack
// to 2,000,000,000 bytes each). For each: the peak memory of the process and
// the longest stall of the main thread (the gap between ticks of a 5 ms
// timer) while the update refuses it. Targets: peak under 512 MiB, no stall
// over 100 ms. Then, for comparison, the largest honest archive the limits
// let through, downloaded and unpacked.
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QThread>
#include <QEventLoop>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/message.h"
#include "transfer/update.h"
#include "transfer/zip.h"
#include "transfer/zip_support.h"

using namespace vektrano;
using namespace vektrano::transfer;
namespace fs = std::filesystem;

namespace {

std::string le16(uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string le32(uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// Feeds size bytes of data to z and appends what comes out to out.
void deflateInto(z_stream& z, const char* data, size_t size, int flush, std::string& out) {
  char buf[1 << 16];
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
  z.avail_in = static_cast<uInt>(size);
  do {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    deflate(&z, flush);
    out.append(buf, sizeof buf - z.avail_out);
  } while (z.avail_out == 0);
}

// Raw deflate of n zero bytes, made in chunks; with its CRC.
std::string deflatedZeros(uint64_t n, uint32_t& crc) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  const std::string chunk(1 << 24, '\0');
  std::string out;
  crc = 0;
  for (uint64_t left = n; left > 0 || z.avail_in > 0;) {
    const size_t take = static_cast<size_t>(std::min<uint64_t>(left, chunk.size()));
    crc = Crc32(crc, reinterpret_cast<const uint8_t*>(chunk.data()), take);
    left -= take;
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    deflateInto(z, chunk.data(), take, flush, out);
    if (flush == Z_FINISH) break;
  }
  deflateEnd(&z);
  return out;
}

// Raw deflate of n bytes of list-like text, made a chunk at a time; with its CRC.
std::string deflatedText(uint64_t n, uint32_t& crc) {
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  const char* words[] = {"OK1ABC", ";", "JO70GQ", "Praha", "\r\n", "Klínovec", "JN89", "Petr", "59", "OL7X"};
  uint32_t seed = 7;
  std::string chunk, out;
  crc = 0;
  for (uint64_t left = n; left > 0;) {
    chunk.clear();
    while (chunk.size() < (1u << 20)) {
      seed = seed * 1103515245u + 12345u;
      chunk += words[(seed >> 16) % 10];
      if ((seed >> 8) % 3 == 0) chunk += std::to_string((seed >> 4) % 1000);
    }
    chunk.resize(static_cast<size_t>(std::min<uint64_t>(left, chunk.size())));
    left -= chunk.size();
    crc = Crc32(crc, reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size());
    deflateInto(z, chunk.data(), chunk.size(), left == 0 ? Z_FINISH : Z_NO_FLUSH, out);
  }
  deflateEnd(&z);
  return out;
}

// The largest honest archive the limits let through: one entry just under
// the entry limit, unpacked for real.
std::string largeArchive() {
  uint32_t crc = 0;
  const uint64_t size = kMaxEntrySize - (1 << 20);
  const std::string packed = deflatedText(size, crc);
  const std::string n = "vektrano.zr4";
  return le32(0x04034B50) + le16(20) + le16(0) + le16(8) + le16(0) + le16(0x5A21) + le32(crc) +
         le32(static_cast<uint32_t>(packed.size())) + le32(static_cast<uint32_t>(size)) +
         le16(static_cast<uint32_t>(n.size())) + le16(0) + n + packed + le32(0x06054B50) + std::string(18, '\0');
}

std::string bombArchive() {
  uint32_t crc = 0;
  const uint64_t size = 2000000000;
  const std::string packed = deflatedZeros(size, crc);
  std::string out;
  for (const char* name : {"vektrano.zr4", "druhy.dat"}) {
    const std::string n = name;
    out += le32(0x04034B50) + le16(20) + le16(0) + le16(8) + le16(0) + le16(0x5A21) + le32(crc) +
           le32(static_cast<uint32_t>(packed.size())) + le32(static_cast<uint32_t>(size)) +
           le16(static_cast<uint32_t>(n.size())) + le16(0) + n + packed;
  }
  return out + le32(0x06054B50) + std::string(18, '\0');
}

std::string ok(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Serves the list, the archive, and the 2 GB list streamed without end.
// It runs on a thread of its own, so that its copying of large replies is
// not counted as a stall of the update's main thread.
class Server {
 public:
  std::mutex lock;  // guards the three below
  std::string list, archive;
  bool hugeList = false;
  Server() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { serve(s); });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }

 private:
  void serve(QTcpSocket* s) {
    std::lock_guard<std::mutex> guard(lock);
    const QByteArray req = s->readAll();
    const QByteArray path = req.split(' ').value(1);
    if (path == "/vektrano/vektrano.upd" && hugeList) {
      s->write("HTTP/1.1 200 OK\r\nContent-Length: 2000000000\r\nConnection: close\r\n\r\n");
      auto more = [s] {
        if (s->bytesToWrite() < (1 << 20)) s->write(QByteArray(1 << 16, 'x'));
      };
      QObject::connect(s, &QTcpSocket::bytesWritten, s, more);
      more();
      return;
    }
    std::string reply = ok("");
    if (path == "/vektrano/vektrano.upd") reply = ok(list);
    else if (path == "/vektrano/data/zr4.zip") reply = ok(archive);
    else if (path == "/vektrano/data/portable.txt") reply = ok("OK1ABC\r\n");
    else reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    s->write(reply.data(), static_cast<qint64>(reply.size()));
    s->disconnectFromHost();
  }
  QTcpServer server_;
};

size_t serverArchiveSize(Server& s) {
  std::lock_guard<std::mutex> guard(s.lock);
  return s.archive.size();
}

long peakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

struct Figures {
  double seconds = 0;
  qint64 stallMs = 0;
  long peakMiB = 0;
  std::string message;
};

// Runs the check (and the download step when offered) and watches the main thread.
Figures run(const std::string& folder, const std::string& server) {
  UpdateUi ui;
  UpdateSetup setup;
  setup.server = server;
  setup.programFolder = folder;
  setup.title = "VEKTRANO";
  Figures f;
  platform::setMessageHandler([&](const platform::Message& m) {
    // The first box is the one that says why.
    if (f.message.empty()) {
      f.message = m.text;
      for (size_t at; (at = f.message.find("\r\n")) != std::string::npos;) f.message.replace(at, 2, " / ");
    }
    return platform::Answer::Ok;
  });
  QElapsedTimer gap, clock;
  QTimer tick;
  tick.setInterval(5);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    f.stallMs = std::max(f.stallMs, gap.restart());
  });
  Aktualizace a(setup, {}, ui);
  clock.start();
  gap.start();
  tick.start();
  a.Button1Click();
  if (a.krok() == Aktualizace::Krok::Stazeni) a.Button1Click();
  tick.stop();
  f.seconds = clock.elapsed() / 1000.0;
  f.peakMiB = peakKiB() / 1024;
  platform::setMessageHandler({});
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const fs::path root = fs::temp_directory_path() / ("vektrano-bench-hostile-" + std::to_string(::getpid()));
  fs::create_directories(root);
  ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  Server* serverPtr = nullptr;
  std::atomic<QEventLoop*> serverLoop{nullptr};
  QThread* serverThread = QThread::create([&] {
    Server s;
    serverPtr = &s;
    QEventLoop loop;
    serverLoop = &loop;
    loop.exec();
  });
  serverThread->start();
  while (!serverLoop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  Server& server = *serverPtr;
  {
    std::lock_guard<std::mutex> guard(server.lock);
    server.list = "vektrano.zr4;Databáze lokátorů;.\\;/vektrano/data/zr4\r\n";
  }

  std::printf("building the bomb...\n");
  {
    const std::string bomb = bombArchive();
    std::lock_guard<std::mutex> guard(server.lock);
    server.archive = bomb;
  }
  std::printf("bomb archive: %zu bytes, two entries of 2,000,000,000 bytes each; peak so far %ld MiB\n",
              serverArchiveSize(server), peakKiB() / 1024);
  std::ofstream(root / "vektrano.zr4", std::ios::binary) << "old";

  server.lock.lock();
  server.hugeList = true;
  server.lock.unlock();
  const Figures list = run(root.string(), server.base());
  std::printf("2 GB list: refused in %.2f s, longest main-thread stall %lld ms, peak %ld MiB\n  \"%s\"\n",
              list.seconds, static_cast<long long>(list.stallMs), list.peakMiB, list.message.c_str());

  server.lock.lock();
  server.hugeList = false;
  server.lock.unlock();
  const Figures bomb = run(root.string(), server.base());
  std::printf("zip bomb: refused in %.2f s, longest main-thread stall %lld ms, peak %ld MiB\n  \"%s\"\n",
              bomb.seconds, static_cast<long long>(bomb.stallMs), bomb.peakMiB, bomb.message.c_str());

  std::ifstream in(root / "vektrano.zr4", std::ios::binary);
  const std::string kept((std::istreambuf_iterator<char>(in)), {});
  in.close();
  std::printf("vektrano.zr4 kept: %s; targets: peak < 512 MiB, stall <= 100 ms\n", kept == "old" ? "yes" : "NO");

  // For comparison, what the limits let through: a 255 MiB entry
  // downloaded and unpacked for real (the unpacking on its worker thread).
  {
    std::string large = largeArchive();
    std::lock_guard<std::mutex> guard(server.lock);
    server.archive = std::move(large);
  }
  fs::remove(root / "vektrano.upc");
  const Figures large = run(root.string(), server.base());
  std::printf("255 MiB honest entry (%zu bytes packed): installed in %.2f s, longest main-thread stall %lld ms, "
              "peak %ld MiB, size now %lld\n  \"%s\"\n",
              serverArchiveSize(server), large.seconds, static_cast<long long>(large.stallMs), large.peakMiB,
              static_cast<long long>(fs::file_size(root / "vektrano.zr4")), large.message.c_str());
  QMetaObject::invokeMethod(serverLoop.load(), [&] { serverLoop.load()->quit(); }, Qt::QueuedConnection);
  serverThread->wait();
  delete serverThread;
  fs::remove_all(root);
  return 0;
}
