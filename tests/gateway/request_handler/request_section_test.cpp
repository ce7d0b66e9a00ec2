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
  TProbeRequest(std::string Name, TTrace& Trace, bool Refused = false)
      : name_(std::move(Name)), trace_(Trace), refused_(Refused) {}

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

 private:
  std::string name_;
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
  void WatchForDeparture(web::TDepartureJudge& Judge, uint64_t Ticket,
                         std::chrono::steady_clock::time_point Since) noexcept override {
    std::lock_guard lock(mutex_);
    judge_ = &Judge;
    ticket_ = Ticket;
    since_ = Since;
  }
  bool PostUnlessDropped(web::TBorrowedProc Post) noexcept override {
    std::lock_guard lock(mutex_);
    if (dropped_) return false;
    Post();
    return true;
  }
  web::TClientPresence ClaimClient() noexcept override {
    std::lock_guard lock(mutex_);
    if (dropped_) return web::TClientPresence::Gone;
    judge_ = nullptr;
    return presence_;
  }
  // The client resets (or hangs up) now, or shuts its sending side, and the
  // section is asked, as the server asks it; true when the request was
  // still waiting for its turn and is dropped. A request kept is asked
  // about again only when the test calls this again.
  bool ClientLeaves(web::TClientPresence How = web::TClientPresence::Gone) {
    web::TDepartureJudge* judge = nullptr;
    uint64_t ticket = 0;
    {
      std::lock_guard lock(mutex_);
      presence_ = How;
      if (judge_ == nullptr) return false;
      if (!judge_->Judge(How, std::chrono::steady_clock::now() - since_).Drop) return false;
      dropped_ = true;
      judge = std::exchange(judge_, nullptr);
      ticket = ticket_;
    }
    judge->Withdraw(ticket);
    return true;
  }
  // The client shut its sending side before its request came in.
  void HalfClosedAlready() {
    std::lock_guard lock(mutex_);
    presence_ = web::TClientPresence::SendingSideClosed;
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
  web::TDepartureJudge* judge_ = nullptr;
  uint64_t ticket_ = 0;
  std::chrono::steady_clock::time_point since_;
  bool dropped_ = false;
  web::TClientPresence presence_ = web::TClientPresence::Present;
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

TEntry MakeEntry(web::TWorkerPool& Pool, const std::string& Name, TTrace& Trace,
                 TProbeAnswer::TFaults Faults = {}, bool Refused = false) {
  TEntry entry{std::make_shared<TProbeAnswer>(Pool, Faults),
               std::make_shared<TProbeRequest>(Name, Trace, Refused)};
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

// An I/O thread never holds the section: a request it brings is parsed and
// run on a worker whether the section is free (a refused input included)
// or taken (the request is queued, and the I/O thread returns at once).
TEST(RequestSectionTest, NothingOfARequestRunsOnAnIoThread) {
  web::TWorkerPool pool(2);
  TRequestSection section;
  TTrace refused_trace, holder_trace, queued_trace;
  TEntry refused = MakeEntry(pool, "refused", refused_trace, {}, true);
  const TPoolRunsDry dry{pool};

  OnIoThread([&] { Enter(section, refused); });
  EXPECT_EQ(refused.answer->Outcome(), "400 refused");
  EXPECT_TRUE(refused_trace.parsed);
  EXPECT_FALSE(refused_trace.parsed_on_io);

  TGate call;
  TEntry holder = MakeEntry(pool, "holder", holder_trace);
  holder.request->ProcessGate = &call;
  TEntry queued = MakeEntry(pool, "queued", queued_trace);
  OnIoThread([&] { Enter(section, holder); });
  ASSERT_TRUE(call.WaitForComers(1));
  OnIoThread([&] { Enter(section, queued); });  // returns while the call hangs
  EXPECT_FALSE(queued_trace.parsed);
  call.Open();
  EXPECT_EQ(holder.answer->Outcome(), "200 holder");
  EXPECT_EQ(queued.answer->Outcome(), "200 queued");
  EXPECT_FALSE(holder_trace.parsed_on_io);
  EXPECT_FALSE(queued_trace.parsed_on_io);
}

// With one worker, the holder has no idle worker to hand the answers to: it
// sends each itself before it goes on, so that no answer waits for the
// server calls of the requests queued behind it.
TEST(RequestSectionTest, WithOneWorkerNoAnswerWaitsBehindTheQueuedServerCalls) {
  web::TWorkerPool pool(1);
  TRequestSection section;
  TTrace traces[3];
  TGate first_call, last_call;
  TEntry first = MakeEntry(pool, "first", traces[0]);
  TEntry second = MakeEntry(pool, "second", traces[1]);
  TEntry third = MakeEntry(pool, "third", traces[2]);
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
  web::TWorkerPool pool(2);
  TRequestSection section;
  TTrace traces[5];
  const TPoolRunsDry dry{pool};

  // The holder's answer to a worker: the holder sends it itself.
  TGate held;
  TEntry holder = MakeEntry(pool, "holder", traces[0]);
  holder.request->ProcessGate = &held;
  TEntry faulty = MakeEntry(pool, "faulty", traces[1], {.finish_throws = true});
  TEntry after = MakeEntry(pool, "after", traces[2]);
  ASSERT_TRUE(pool.Post([&] { Enter(section, holder); }));
  ASSERT_TRUE(held.WaitForComers(1));
  Enter(section, faulty);
  Enter(section, after);
  held.Open();
  EXPECT_EQ(holder.answer->Outcome(), "200 holder");
  EXPECT_EQ(faulty.answer->Outcome(), "200 faulty");
  EXPECT_EQ(after.answer->Outcome(), "200 after");
  for (const TEntry* entry : {&holder, &faulty, &after}) {
    EXPECT_EQ(entry->answer->Finishes(), 1);
  }

  // A request from an I/O thread to a worker: answered 500 there, and the
  // section is still free for the next. (The holder that ran the queue may
  // look a moment for more before it lets the section go.)
  std::this_thread::sleep_for(20ms);
  TEntry unhanded = MakeEntry(pool, "unhanded", traces[3], {.post_throws = true});
  OnIoThread([&] { Enter(section, unhanded); });
  EXPECT_EQ(unhanded.answer->Outcome(), "500 ");
  EXPECT_EQ(unhanded.answer->Finishes(), 1);
  TEntry next = MakeEntry(pool, "next", traces[4]);
  OnIoThread([&] { Enter(section, next); });
  EXPECT_EQ(next.answer->Outcome(), "200 next");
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
  TEntry holder = MakeEntry(pool, "holder", traces[0]);
  TEntry before = MakeEntry(pool, "before", traces[1]);
  TEntry leaving = MakeEntry(pool, "leaving", traces[2]);
  TEntry after = MakeEntry(pool, "after", traces[3]);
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
  TEntry holder = MakeEntry(pool, "holder", holder_trace);
  holder.request->ProcessGate = &call;
  std::vector<TTrace> traces(kRequests);
  std::vector<TEntry> entries;
  for (int i = 0; i < kRequests; ++i) {
    entries.push_back(MakeEntry(pool, "r" + std::to_string(i), traces[i]));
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

// Waits up to ten seconds for Done.
template <class Condition>
bool Eventually(Condition&& Done) {
  for (int i = 0; i < 1000 && !Done(); ++i) std::this_thread::sleep_for(10ms);
  return Done();
}

// The section is free when an I/O thread hands a request to a worker, and
// taken by the time the worker has it; its client leaves in between. The
// request is dropped as the worker comes to it, without waiting in the
// queue for the turn that the holder's hung call keeps from coming.
TEST(RequestSectionTest, AClientThatLeavesBeforeItsRequestIsQueuedIsDroppedWhenItWouldBe) {
  web::TWorkerPool pool(1);
  TRequestSection section;
  TTrace holder_trace, leaving_trace;
  TGate busy, call;
  TEntry holder = MakeEntry(pool, "holder", holder_trace);
  TEntry leaving = MakeEntry(pool, "leaving", leaving_trace);
  holder.request->ProcessGate = &call;
  const TPoolRunsDry dry{pool};
  const size_t abandoned = section.AbandonedCount();

  // The pool's one worker is busy: the request waits for it.
  ASSERT_TRUE(pool.Post([&] { busy.Pass(); }));
  ASSERT_TRUE(busy.WaitForComers(1));
  OnIoThread([&] { Enter(section, leaving); });
  // Another thread takes the section, and its call hangs.
  std::thread holding([&] { Enter(section, holder); });
  ASSERT_TRUE(call.WaitForComers(1));
  EXPECT_TRUE(leaving.answer->ClientLeaves()) << "not dropped when its client left";

  busy.Open();
  EXPECT_TRUE(Eventually([&] { return leaving_trace.abandoned.load(); }))
      << "the request waits in the queue for its turn";
  EXPECT_TRUE(Eventually([&] { return leaving.request.use_count() == 1; }))
      << "the section still holds the request";
  EXPECT_EQ(section.AbandonedCount(), abandoned + 1);

  call.Open();
  holding.join();
  EXPECT_EQ(holder.answer->Response().Content, "holder");  // answered on return
  EXPECT_FALSE(leaving_trace.parsed);
  EXPECT_EQ(leaving.answer->Finishes(), 0);
}

// A client that shuts its sending side may still read its answer: its
// request is served when its wait is short, and dropped (at once, with no
// server call) when it waits long: once it has waited kLongWait, or once
// the turn ahead of it has run that long.
TEST(RequestSectionTest, AHalfClosedClientIsServedUnlessItsRequestWaitsLong) {
  using web::TClientPresence;
  constexpr auto kHalfClose = TClientPresence::SendingSideClosed;
  web::TWorkerPool pool(2);
  TRequestSection section;
  TTrace traces[5];
  const TPoolRunsDry dry{pool};

  // Nothing ahead: served, though it half-closed before it was read.
  TEntry alone = MakeEntry(pool, "alone", traces[0]);
  alone.answer->HalfClosedAlready();
  OnIoThread([&] { Enter(section, alone); });
  EXPECT_EQ(alone.answer->Outcome(), "200 alone");

  // Behind a call that has just begun: kept, and served in its turn.
  TGate call;
  TEntry holder = MakeEntry(pool, "holder", traces[1]);
  holder.request->ProcessGate = &call;
  TEntry early = MakeEntry(pool, "early", traces[2]);
  TEntry unasked = MakeEntry(pool, "unasked", traces[3]);
  TEntry late = MakeEntry(pool, "late", traces[4]);
  OnIoThread([&] { Enter(section, holder); });
  ASSERT_TRUE(call.WaitForComers(1));
  const auto call_began = std::chrono::steady_clock::now();
  OnIoThread([&] { Enter(section, early); });
  OnIoThread([&] { Enter(section, unasked); });
  EXPECT_FALSE(early.answer->ClientLeaves(kHalfClose)) << "dropped after a short wait";
  // The call runs long: asked again, the request that half-closed early is
  // dropped, and one that half-closes now is dropped at once.
  std::this_thread::sleep_until(call_began + TRequestSection::kLongWait + 50ms);
  EXPECT_TRUE(early.answer->ClientLeaves(kHalfClose));
  OnIoThread([&] { Enter(section, late); });
  EXPECT_TRUE(late.answer->ClientLeaves(kHalfClose));
  EXPECT_TRUE(traces[2].abandoned);
  EXPECT_TRUE(traces[4].abandoned);
  // One whose half-close was never reported before its turn is judged at
  // its turn by how long it waited.
  unasked.answer->HalfClosedAlready();
  call.Open();
  EXPECT_EQ(holder.answer->Outcome(), "200 holder");
  EXPECT_TRUE(Eventually([&] { return traces[3].abandoned.load(); }));
  for (int dropped : {2, 3, 4}) EXPECT_FALSE(traces[dropped].parsed) << dropped;
  for (const TEntry* entry : {&early, &unasked, &late}) EXPECT_EQ(entry->answer->Finishes(), 0);
}

// Behind a long queue a wait is long from the start: a client that shuts
// its sending side there is let go at once, though the call ahead has only
// just begun, so that a flood of clients that ask and close at once, more
// than the section serves, does not hold a connection each for a quarter
// of a second.
TEST(RequestSectionTest, AHalfClosedClientBehindALongQueueIsDroppedAtOnce) {
  constexpr size_t kQueue = TRequestSection::kLongQueue;
  web::TWorkerPool pool(2);
  TRequestSection section;
  TTrace holder_trace, last_trace;
  std::vector<TTrace> traces(kQueue);
  TGate call;
  TEntry holder = MakeEntry(pool, "holder", holder_trace);
  holder.request->ProcessGate = &call;
  std::vector<TEntry> queued;
  for (size_t i = 0; i < kQueue; ++i) {
    queued.push_back(MakeEntry(pool, "q" + std::to_string(i), traces[i]));
  }
  TEntry last = MakeEntry(pool, "last", last_trace);
  const TPoolRunsDry dry{pool};

  OnIoThread([&] { Enter(section, holder); });
  ASSERT_TRUE(call.WaitForComers(1));
  const auto call_began = std::chrono::steady_clock::now();
  for (const TEntry& entry : queued) OnIoThread([&] { Enter(section, entry); });
  OnIoThread([&] { Enter(section, last); });
  // (A machine too slow to queue them all within kLongWait cannot tell the
  // queue from the wait: only the drop is checked then.)
  const bool short_wait =
      std::chrono::steady_clock::now() - call_began < TRequestSection::kLongWait;
  EXPECT_TRUE(last.answer->ClientLeaves(web::TClientPresence::SendingSideClosed));
  EXPECT_TRUE(last_trace.abandoned);
  RecordProperty("queued_within_the_short_wait", short_wait ? "yes" : "no");

  call.Open();
  EXPECT_EQ(holder.answer->Outcome(), "200 holder");
  for (size_t i = 0; i < kQueue; ++i) {
    EXPECT_EQ(queued[i].answer->Outcome(), "200 q" + std::to_string(i));
  }
  EXPECT_FALSE(last_trace.parsed);
}

}  // namespace
}  // namespace kavet
