#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

struct sqlite3;

// Loads lists that read the whole stock off the GUI thread. Up to two worker threads, each
// with its own database object (and so its own connection), run the requests in the order
// they came; requests of one kind run one after the other, requests of different kinds
// side by side where the machine has the processors. Requests for what the window shows go
// first; reads behind it (the trees of the pages not shown) run one at a time, so a worker
// stays free for the user's next click. Each result comes back to the GUI thread, where it
// is handed over only when no newer request of the same kind was made meanwhile. Stop (also
// on destruction) interrupts the running statements and waits for the workers. The work
// and done functions of a request are freed on the GUI thread, so they may hold objects
// that belong to it.
//
// The room of the results freed stays with the process for the next lists to reuse:
// handing it back to the system made every later list touch fresh pages, which cost more
// than the list's statement.
class TListLoader : public QObject {
  Q_OBJECT
 public:
  // Runs on the worker; its result is handed to the done function.
  using Work = std::function<std::shared_ptr<void>()>;
  // Runs on the GUI thread with the result of the newest request of its kind.
  using Done = std::function<void(const std::shared_ptr<void>&)>;

  // Whether a request is for what the window shows or a read behind it.
  enum Urgency { kShown, kBehind };

  explicit TListLoader(QObject* parent = nullptr);
  ~TListLoader() override;

  void Request(int kind, Work work, Done done, Urgency urgency = kShown);
  // Frees the data on a worker: a large tree takes a while to free, and freeing on the GUI
  // thread what a worker allocated makes it wait for the worker's heap.
  void Dispose(std::shared_ptr<void> data);
  // A request of this kind that waits or runs is out of date: it is dropped unrun or its
  // result when it arrives.
  void Outdate(int kind);
  // Drops the waiting requests and interrupts the running statements until every worker
  // has ended (a statement started between two interrupts is interrupted by the next), or
  // the time is up (-1: no limit). False when a worker is still busy then, with work that is
  // no statement: the loader must then outlive it, so its owner ends the process instead of
  // destroying it.
  bool Stop(int milliseconds = -1);
  // Held, the requests wait unrun until Release (or a wait for the loader): the window they
  // are for paints its first frame before the workers take the processors.
  void Hold();
  void Release();
  // Held, the requests of one kind wait unrun until ReleaseKind, while the others run: a
  // test sees the window with that list still on its way.
  void HoldKind(int kind);
  void ReleaseKind(int kind);
  // No request waits, runs or has a result on its way, and the results handed over are
  // freed.
  bool IsIdle() const { return m_Outstanding == 0 && m_SpentCount == 0; }
  // Releases the loader, then runs the GUI thread's events until it is idle or the time is
  // up.
  bool WaitIdle(int milliseconds = 30000);

 private:
  struct Job {
    int kind;
    unsigned token;
    Work work;
    Done done;
    Urgency urgency;
  };
  void Run(size_t worker);
  // With the mutex held.
  void DropWaiting(int kind);
  // The first waiting request for what is shown whose kind is not running, else the first
  // read behind it when none runs; or the end. With the mutex held.
  std::deque<Job>::iterator NextRunnable();
  // With the mutex held.
  void InterruptStatements();
  // A worker more when none waits for work, there is room for one and the loader is not
  // held; with the mutex held.
  void AddWorkerIfBusy();
  // With the mutex held.
  void StartWorker();
  // Hands the finished requests over; queued onto the GUI thread by a worker.
  Q_INVOKABLE void DeliverFinished();
  void Deliver(const Job& job, std::shared_ptr<void> result);
  // Frees the spent results with the mutex unlocked; the lock is held again on return.
  void ReleaseSpent(std::unique_lock<std::mutex>& lock);

  std::mutex m_Mutex;
  std::condition_variable m_Wake;
  // Signalled by each worker as it ends.
  std::condition_variable m_WorkerEnded;
  int m_LiveWorkers = 0;
  std::deque<Job> m_Jobs;
  // Results handed over (or dropped) that the worker frees.
  std::vector<std::shared_ptr<void>> m_Spent;
  std::atomic<int> m_SpentCount = 0;
  // Requests run and their results, on their way to the GUI thread. They pass through the
  // mutex rather than inside the queued call, so that the hand-over is one that a thread
  // checker sees.
  std::vector<std::pair<Job, std::shared_ptr<void>>> m_Finished;
  // A request that ran while the loader stopped; freed by Stop.
  std::vector<Job> m_Unfinished;
  bool m_Stopping = false;
  bool m_Held = false;
  std::set<int> m_HeldKinds;
  // The kinds of the requests running now, and how many of them are reads behind the window.
  std::multiset<int> m_Running;
  int m_RunningBehind = 0;
  int m_IdleWorkers = 0;
  // Each worker's connection while it has one, so that Stop can interrupt its statement.
  std::vector<sqlite3*> m_Connections;
  std::vector<std::thread> m_Threads;
  // GUI thread only.
  std::map<int, unsigned> m_Latest;
  int m_Outstanding = 0;
};
