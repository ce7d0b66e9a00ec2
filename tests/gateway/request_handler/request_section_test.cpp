// The request section's hand-offs, with the server's side of a deferred
// answer played by the test: which thread parses, processes and finishes
// each request, and what happens when handing an answer or a request over
// fails.

#include "gateway/request_handler/request_section.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/web/web_module.h"
#include "platform/web/worker_pool.h"
#include "tests/e2e/hold_gate.h"

namespace kavet {
namespace {

using namespace std::chrono_literals;

using TGate = e2e::THoldGate;

// What a request saw of the threads: where it was parsed and processed.
struct TTrace {
  std::atomic<bool> parsed_on_io{false};
  std::atomic<bool> parsed{false};
  std::atomic<bool> processed{false};
  std::atomic<bool> abandoned{false};
};

class TProbeRequest final : public TSectionRequest {
 public:
  TProbeRequest(std::string Name, size_t Body, TTrace& Trace, bool Refused = false)
      : name_(std::move(Name)), body_(Body), trace_(Trace), refused_(Refused) {}

  // Steps the test holds.
  TGate* ParseGate = nullptr;
  TGate* ProcessGate = nullptr;

  bool ParseLocked() noexcept override {
    trace_.parsed_on_io = web::OnIoThread();
    trace_.parsed = true;
    if (ParseGate != nullptr) ParseGate->Pass();
    return !refused_;
  }
  void ProcessLocked() noexcept override {
    if (ProcessGate != nullptr) ProcessGate->Pass();
    trace_.processed = true;
  }
  void Answer(web::TWebResponse& Response) override {
    Response.Content = name_;
    if (refused_) Response.StatusCode = 400;
  }
  void AnswerStopping(web::TWebResponse& Response) override {
    Response.StatusCode = 503;
    Response.Content = name_;
  }
  void LogAbandoned() noexcept override { trace_.abandoned = true; }
  size_t BodyBytes() const noexcept override { return body_; }

 private:
  std::string name_;
  size_t body_;
  TTrace& trace_;
  bool refused_;
};

// The server's side of one deferred answer, over a real worker pool, with
// hand-overs that can be made to fail.
class TProbeAnswer final : public web::TWebPendingAnswer {
 public:
  struct TFaults {
    bool finish_throws = false;  // handing the answer to a worker raises
    bool post_throws = false;    // handing the request to a worker raises
  };

  TProbeAnswer(web::TWorkerPool& Pool, TFaults Faults) : pool_(Pool), faults_(Faults) {}

  void FinishHere(web::TWebFinishProc Finish) noexcept override {
    module_.FinishResponse(Finish, response_);
    std::lock_guard lock(mutex_);
    finished_ = true;
    finishes_ += 1;
    changed_.notify_all();
  }
  bool FinishOnIdleWorker(web::TWebFinishProc& Finish) override {
    if (faults_.finish_throws) throw std::bad_alloc();
    web::TWorkerJob job = [this, finish = Finish]() mutable { FinishHere(std::move(finish)); };
    if (!pool_.PostToIdle(job)) return false;
    Finish = nullptr;
    return true;
  }
  bool RunOnWorker(web::TWorkerJob Job) override {
    if (faults_.post_throws) throw std::bad_alloc();
    return pool_.Post(std::move(Job));
  }
  // The client's side, as the server's departure watch plays it.
  void WatchForDeparture(std::function<void()> OnGone) noexcept override {
    std::lock_guard lock(mutex_);
    on_gone_ = std::move(OnGone);
    watching_ = true;
  }
  bool ClaimClient() noexcept override {
    std::lock_guard lock(mutex_);
    watching_ = false;
    return !gone_;
  }
  // The client leaves now; true when its request was still waiting for its
  // turn (the section was told).
  bool ClientLeaves() {
    std::function<void()> on_gone;
    {
      std::lock_guard lock(mutex_);
      gone_ = true;
      if (!std::exchange(watching_, false)) return false;
      on_gone = std::move(on_gone_);
    }
    on_gone();
    return true;
  }

  // The answer's status and body once it is finished, "none" after 10 s.
  std::string Outcome() {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, 10s, [this] { return finished_; })) return "none";
    return std::to_string(response_.StatusCode) + " " + response_.Content;
  }
  bool Finished() {
    std::lock_guard lock(mutex_);
    return finished_;
  }
  int Finishes() {
    std::lock_guard lock(mutex_);
    return finishes_;
  }

  web::TWebResponse& Response() { return request_response_; }

 private:
  web::TWorkerPool& pool_;
  TFaults faults_;
  web::TWebModule module_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool finished_ = false;
  int finishes_ = 0;
  bool watching_ = false;
  bool gone_ = false;
  std::function<void()> on_gone_;
  // The response the action fills (and defers), and the one the answer is
  // finished into.
  web::TWebResponse request_response_;
  web::TWebResponse response_;
};

// One request handed to the section from a thread of the test's choice.
struct TEntry {
  std::shared_ptr<TProbeAnswer> answer;
  std::shared_ptr<TProbeRequest> request;
};

TEntry MakeEntry(web::TWorkerPool& Pool, const std::string& Name, size_t Body, TTrace& Trace,
                 TProbeAnswer::TFaults Faults = {}, bool Refused = false) {
  TEntry entry{std::make_shared<TProbeAnswer>(Pool, Faults),
               std::make_shared<TProbeRequest>(Name, Body, Trace, Refused)};
  entry.answer->Response().Pending = entry.answer;
  return entry;
}

void Enter(TRequestSection& Section, const TEntry& Entry) {
  Section.Enter(Entry.request, Entry.answer->Response());
}

// Declared after everything the pool's jobs touch: the pool runs dry and
// stops before those go (a job may still be leaving the section when the
// answer the test waits for is out).
struct TPoolRunsDry {
  web::TWorkerPool& Pool;
  ~TPoolRunsDry() {
    Pool.Drain(std::chrono::steady_clock::now() + 10s);
    Pool.Shutdown();
  }
};

// Runs Work on a thread of its own that counts as one of the HTTP server's
// I/O threads, and waits for it.
void OnIoThread(const std::function<void()>& Work) {
  std::thread io([&Work] {
    web::MarkIoThread();
    Work();
  });
  io.join();
}

// The request that holds the section waits in its server call while the
// others queue behind it.
TEST(RequestSectionTest, AQueuedLargeBodyWhoseTurnComesOnAnIoThreadIsParsedOnAWorker) {
  web::TWorkerPool pool(2);
  TRequestSection section;
  TTrace small_trace, large_trace;
  TGate small_parse;
  TEntry small = MakeEntry(pool, "small", 100, small_trace, {}, true);
  small.request->ParseGate = &small_parse;
  TEntry large = MakeEntry(pool, "large", 20 << 20, large_trace);
  const TPoolRunsDry dry{pool};

  std::thread io([&] {
    web::MarkIoThread();
    Enter(section, small);  // takes the section and parses here
  });
  ASSERT_TRUE(small_parse.WaitForComers(1));
  // The large request comes while the I/O thread holds the section.
  std::thread worker([&] { Enter(section, large); });
  worker.join();
  small_parse.Open();
  io.join();

  EXPECT_EQ(small.answer->Outcome(), "400 small");
  EXPECT_EQ(large.answer->Outcome(), "200 large");
  EXPECT_TRUE(small_trace.parsed_on_io);
  EXPECT_TRUE(large_trace.parsed);
  EXPECT_FALSE(large_trace.parsed_on_io) << "a large body is never parsed on an I/O thread";
  EXPECT_TRUE(large_trace.processed);
}

// With one worker, the holder has no idle worker to hand the answers to: it
// sends each itself before it goes on, so that no answer waits for the
// server calls of the requests queued behind it.
TEST(RequestSectionTest, WithOneWorkerNoAnswerWaitsBehindTheQueuedServerCalls) {
  web::TWorkerPool pool(1);
  TRequestSection section;
  TTrace traces[3];
  TGate first_call, last_call;
  TEntry first = MakeEntry(pool, "first", 0, traces[0]);
  TEntry second = MakeEntry(pool, "second", 0, traces[1]);
  TEntry third = MakeEntry(pool, "third", 0, traces[2]);
  first.request->ProcessGate = &first_call;
  third.request->ProcessGate = &last_call;
  const TPoolRunsDry dry{pool};

  // The first request is served by the pool's one worker and waits in its call.
  ASSERT_TRUE(pool.Post([&] { Enter(section, first); }));
  ASSERT_TRUE(first_call.WaitForComers(1));
  Enter(section, second);
  Enter(section, third);
  first_call.Open();
  // The third request's call hangs: the two answers before it are out.
  ASSERT_TRUE(last_call.WaitForComers(1));
  EXPECT_EQ(first.answer->Outcome(), "200 first");
  EXPECT_EQ(second.answer->Outcome(), "200 second");
  EXPECT_FALSE(third.answer->Finished());
  last_call.Open();
  EXPECT_EQ(third.answer->Outcome(), "200 third");
}

// Handing an answer or a request over can fail (memory, say): the request
// is answered (its own answer, or 500 by the web module), exactly once, the
// section goes on with the queue, and nothing is left holding it.
TEST(RequestSectionTest, AFailedHandOverLeavesTheSectionFreeAndEveryRequestAnswered) {
  struct Case {
    const char* name;
    TProbeAnswer::TFaults faults;
    // Where the holder runs the queue: an I/O thread hands each request on
    // to a worker, a worker hands each answer on.
    bool holder_on_io;
    const char* outcome;
  } cases[] = {
      {"handing the answer to a worker raises", {true, false}, false, "200 faulty"},
      {"handing the request to a worker raises", {false, true}, true, "500 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    web::TWorkerPool pool(2);
    TRequestSection section;
    TTrace traces[3];
    TGate held;
    TEntry holder = MakeEntry(pool, "holder", 0, traces[0], {}, c.holder_on_io);
    TEntry faulty = MakeEntry(pool, "faulty", 0, traces[1], c.faults);
    TEntry after = MakeEntry(pool, "after", 0, traces[2]);
    TTrace trace;
    const TPoolRunsDry dry{pool};

    std::thread holding;
    if (c.holder_on_io) {
      holder.request->ParseGate = &held;
      holding = std::thread([&] {
        web::MarkIoThread();
        Enter(section, holder);
      });
    } else {
      holder.request->ProcessGate = &held;
      ASSERT_TRUE(pool.Post([&] { Enter(section, holder); }));
    }
    ASSERT_TRUE(held.WaitForComers(1));
    Enter(section, faulty);
    Enter(section, after);
    held.Open();
    if (holding.joinable()) holding.join();

    EXPECT_EQ(holder.answer->Outcome(), c.holder_on_io ? "400 holder" : "200 holder");
    EXPECT_EQ(faulty.answer->Outcome(), c.outcome);
    EXPECT_EQ(after.answer->Outcome(), "200 after");
    for (const TEntry* entry : {&holder, &faulty, &after}) {
      EXPECT_EQ(entry->answer->Finishes(), 1);
    }

    // Free again: later requests are served, the faulty kind too.
    TEntry again = MakeEntry(pool, "faulty", 0, trace, c.faults);
    OnIoThread([&] { Enter(section, again); });
    EXPECT_EQ(again.answer->Outcome(), c.faults.post_throws ? "500 " : "200 faulty");
    TEntry next = MakeEntry(pool, "next", 0, trace);
    OnIoThread([&] { Enter(section, next); });
    EXPECT_EQ(next.answer->Outcome(), "200 next");
  }
}

// A client that leaves while its request waits for its turn is let go at
// once: the request is withdrawn, counted, logged and freed then, and never
// runs; requests around it go on as usual, and a client that leaves once
// its turn has come is answered as usual (nobody was waiting to be told).
TEST(RequestSectionTest, AQueuedRequestWhoseClientLeavesIsWithdrawnAtOnce) {
  web::TWorkerPool pool(2);
  TRequestSection section;
  TTrace traces[4];
  TGate call;
  TEntry holder = MakeEntry(pool, "holder", 0, traces[0]);
  TEntry before = MakeEntry(pool, "before", 0, traces[1]);
  TEntry leaving = MakeEntry(pool, "leaving", 0, traces[2]);
  TEntry after = MakeEntry(pool, "after", 0, traces[3]);
  holder.request->ProcessGate = &call;
  const TPoolRunsDry dry{pool};

  ASSERT_TRUE(pool.Post([&] { Enter(section, holder); }));
  ASSERT_TRUE(call.WaitForComers(1));
  for (TEntry* entry : {&before, &leaving, &after}) Enter(section, *entry);
  const size_t abandoned = section.AbandonedCount();

  ASSERT_TRUE(leaving.answer->ClientLeaves());
  // Told, counted and freed while the holder still waits in its call.
  EXPECT_TRUE(traces[2].abandoned);
  EXPECT_EQ(section.AbandonedCount(), abandoned + 1);
  EXPECT_EQ(leaving.request.use_count(), 1) << "the section still holds the request";
  EXPECT_FALSE(leaving.answer->ClientLeaves()) << "told twice";

  call.Open();
  EXPECT_EQ(holder.answer->Outcome(), "200 holder");
  EXPECT_EQ(before.answer->Outcome(), "200 before");
  EXPECT_EQ(after.answer->Outcome(), "200 after");
  EXPECT_FALSE(traces[2].parsed) << "a request whose client left ran";
  EXPECT_EQ(leaving.answer->Finishes(), 0);
  // Its turn past, a client that leaves is no longer the section's to tell.
  EXPECT_FALSE(after.answer->ClientLeaves());
  EXPECT_EQ(section.AbandonedCount(), abandoned + 1);
}

// Clients leave while the holder runs the queue on other threads: each
// request is answered exactly once or withdrawn, never both, and the count
// of those withdrawn is right (run under ThreadSanitizer too).
TEST(RequestSectionTest, ClientsLeavingWhileTheQueueRunsAreEachAnsweredOrWithdrawnOnce) {
  constexpr int kRequests = 200;
  web::TWorkerPool pool(2);
  TRequestSection section;
  TTrace holder_trace;
  TGate call;
  TEntry holder = MakeEntry(pool, "holder", 0, holder_trace);
  holder.request->ProcessGate = &call;
  std::vector<TTrace> traces(kRequests);
  std::vector<TEntry> entries;
  for (int i = 0; i < kRequests; ++i) {
    entries.push_back(MakeEntry(pool, "r" + std::to_string(i), 0, traces[i]));
  }
  const TPoolRunsDry dry{pool};
  const size_t abandoned = section.AbandonedCount();

  ASSERT_TRUE(pool.Post([&] { Enter(section, holder); }));
  ASSERT_TRUE(call.WaitForComers(1));
  for (auto& entry : entries) Enter(section, entry);
  // Every other client leaves while the holder goes through the queue.
  std::thread leave([&] {
    for (int i = 0; i < kRequests; i += 2) entries[i].answer->ClientLeaves();
  });
  call.Open();
  leave.join();
  EXPECT_EQ(holder.answer->Outcome(), "200 holder");

  int answered = 0;
  int withdrawn = 0;
  for (int i = 0; i < kRequests; ++i) {
    if (traces[i].abandoned) {
      ++withdrawn;
      EXPECT_FALSE(traces[i].parsed) << i;
      EXPECT_EQ(entries[i].answer->Finishes(), 0) << i;
      continue;
    }
    EXPECT_EQ(entries[i].answer->Outcome(), "200 r" + std::to_string(i));
    EXPECT_EQ(entries[i].answer->Finishes(), 1) << i;
    ++answered;
  }
  EXPECT_EQ(answered + withdrawn, kRequests);
  EXPECT_EQ(section.AbandonedCount(), abandoned + static_cast<size_t>(withdrawn));
}

}  // namespace
}  // namespace kavet
