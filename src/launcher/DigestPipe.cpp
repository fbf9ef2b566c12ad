#include "launcher/DigestPipe.h"

#include <memory>

#include "engine/platform/Digest.h"

namespace {

// Each byte's two upper-case hexadecimal digits.
struct HexPairs {
  char pairs[256][2];
  constexpr HexPairs() : pairs() {
    const char* hex = "0123456789ABCDEF";
    for (int i = 0; i < 256; ++i) {
      pairs[i][0] = hex[i >> 4];
      pairs[i][1] = hex[i & 15];
    }
  }
};
constexpr HexPairs kHexPairs;

}  // namespace

DigestPipe::DigestPipe() : worker([this] { run(); }) {}

DigestPipe::~DigestPipe() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
    jobs.clear();
  }
  changed.notify_all();
  worker.join();
}

std::uint64_t DigestPipe::begin() {
  return nextTicket++;
}

void DigestPipe::flush(std::uint64_t ticket) {
  if (batchTicket == ticket && !batch.empty()) {
    handedTicket = ticket;
    Job job{Job::Data, ticket, std::move(batch)};
    batch.clear();
    push(std::move(job));
  }
}

void DigestPipe::feed(std::uint64_t ticket, std::string_view bytes) {
  if (batchTicket != ticket) {
    flush(batchTicket);
    batchTicket = ticket;
  }
  batch.append(bytes);
  if (batch.size() >= kBatch) flush(ticket);
}

void DigestPipe::end(std::uint64_t ticket) {
  if (handedTicket != ticket) {
    std::string hex;
    std::string digest = digestOf(batchTicket == ticket ? std::string_view(batch) : std::string_view(), hex);
    if (batchTicket == ticket) batch.clear();
    std::lock_guard<std::mutex> lock(mutex);
    ready[ticket] = std::move(digest);
    return;
  }
  flush(ticket);
  push(Job{Job::End, ticket, {}});
}

std::string DigestPipe::digestOf(std::string_view bytes, std::string& hex) {
  engine::Digest digest;
  hex.resize(bytes.size() * 2);
  char* out = hex.data();
  for (unsigned char c : bytes) {
    out[0] = kHexPairs.pairs[c][0];
    out[1] = kHexPairs.pairs[c][1];
    out += 2;
  }
  digest.update(hex);
  return digest.finishHex();
}

void DigestPipe::drop(std::uint64_t ticket) {
  if (batchTicket == ticket) batch.clear();
  push(Job{Job::Drop, ticket, {}});
}

void DigestPipe::push(Job job) {
  std::unique_lock<std::mutex> lock(mutex);
  changed.wait(lock, [this] { return queuedBytes < kMaxQueued || stopping; });
  queuedBytes += job.bytes.size();
  jobs.push_back(std::move(job));
  changed.notify_all();
}

std::optional<std::string> DigestPipe::take(std::uint64_t ticket) {
  std::lock_guard<std::mutex> lock(mutex);
  auto it = ready.find(ticket);
  if (it == ready.end()) return std::nullopt;
  std::string digest = std::move(it->second);
  ready.erase(it);
  return digest;
}

std::string DigestPipe::wait(std::uint64_t ticket) {
  std::unique_lock<std::mutex> lock(mutex);
  changed.wait(lock, [&] { return ready.count(ticket) > 0 || stopping; });
  auto it = ready.find(ticket);
  if (it == ready.end()) return {};
  std::string digest = std::move(it->second);
  ready.erase(it);
  return digest;
}

void DigestPipe::run() {
  std::map<std::uint64_t, std::unique_ptr<engine::Digest>> open;
  std::string hex;
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    changed.wait(lock, [this] { return !jobs.empty() || stopping; });
    if (stopping) return;
    Job job = std::move(jobs.front());
    jobs.pop_front();
    queuedBytes -= job.bytes.size();
    changed.notify_all();
    lock.unlock();
    std::unique_ptr<engine::Digest>& digest = open[job.ticket];
    if (!digest) digest = std::make_unique<engine::Digest>();
    std::optional<std::string> result;
    switch (job.kind) {
      case Job::Data: {
        hex.resize(job.bytes.size() * 2);
        char* out = hex.data();
        for (unsigned char c : job.bytes) {
          out[0] = kHexPairs.pairs[c][0];
          out[1] = kHexPairs.pairs[c][1];
          out += 2;
        }
        digest->update(hex);
        break;
      }
      case Job::End:
        result = digest->finishHex();
        open.erase(job.ticket);
        break;
      case Job::Drop:
        open.erase(job.ticket);
        break;
    }
    lock.lock();
    if (result) {
      ready[job.ticket] = std::move(*result);
      changed.notify_all();
    }
  }
}
