// Digests of downloads in the file list's form (see Launcher::fileDigest), taken on a thread of its
// own from the bytes as they arrive, so that hashing one file overlaps fetching the next. Only the
// hashing runs there: the caller hands over copies of the bytes and picks up each digest by the
// ticket of its file, all from one thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

class DigestPipe {
 public:
  DigestPipe();
  ~DigestPipe();  // forgets what is left and joins the thread
  DigestPipe(const DigestPipe&) = delete;
  DigestPipe& operator=(const DigestPipe&) = delete;

  // A new file: the ticket its bytes and its digest go by.
  std::uint64_t begin();
  // More bytes of the file. Blocks while a few megabytes wait to be hashed.
  void feed(std::uint64_t ticket, std::string_view bytes);
  // The file is complete: its digest follows.
  void end(std::uint64_t ticket);
  // The file's bytes are of no use (the download failed): its digest is not taken.
  void drop(std::uint64_t ticket);
  // The digest of an ended file once it is ready (then forgotten here); nothing before.
  std::optional<std::string> take(std::uint64_t ticket);
  // The same, waiting for it.
  std::string wait(std::uint64_t ticket);

 private:
  struct Job {
    enum Kind { Data, End, Drop } kind;
    std::uint64_t ticket;
    std::string bytes;
  };
  void flush(std::uint64_t ticket);
  static std::string digestOf(std::string_view bytes, std::string& hex);
  void push(Job job);
  void run();

  // Bytes gathered before they go to the thread. A file that ends before filling one batch is hashed
  // here at once: for small files the hand-over would cost more than the hashing.
  static constexpr std::size_t kBatch = 64 << 10;
  static constexpr std::size_t kMaxQueued = 8 << 20;

  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Job> jobs;
  std::size_t queuedBytes = 0;
  std::map<std::uint64_t, std::string> ready;
  bool stopping = false;
  // The caller's side: bytes gathered for the next job.
  std::uint64_t nextTicket = 1;
  std::uint64_t batchTicket = 0;
  std::uint64_t handedTicket = 0;  // the last file some of whose bytes went to the thread
  std::string batch;
  std::thread worker;
};
