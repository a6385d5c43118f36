// Work spread over threads, results handed on in the order the items came:
// the batch check's lines stay byte for byte those of one worker. At most
// `window` items are in flight, so memory does not grow with the input.
//
// Each sleep and wake-up of a thread is a system call, and in a virtual
// machine a wake-up of an idle processor is an interrupt sent to it. So
// the caller, once the window is full, sleeps until half of it is done
// rather than until its head is, and is woken only by the result it waits
// for; the workers then find the other half queued and run on without
// sleeping. (Waking the caller at every result and refilling one slot at a
// time made a sleep and a wake-up per item: on 8 workers a third of the
// caller's time went into waking workers.) The caller wakes a worker only
// when all of them sleep; a worker that takes an item while more wait wakes
// the next. The caller also walks the tree, and when it made every wake-up
// they took a third of its time on 8 workers.
//
// A result is written into its slot in place and read there, never moved
// out: memory that a worker's result holds stays with the slot and is
// reused by the next result written there. Handed over to the caller, each
// result was freed on the caller's thread, and glibc then takes the lock
// of the worker's arena for every such free, so the caller and the workers
// queued for each other's heaps (on 8 workers the caller spent two fifths
// of its time in those frees).
#ifndef ORVU_HOST_ORDERED_PIPELINE_H
#define ORVU_HOST_ORDERED_PIPELINE_H

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

template <class In, class Out>
class OrderedPipeline {
public:
    // Work fills the result in place; what it held before is the previous
    // result of the same slot, so it can keep its capacity.
    using Work = std::function<void(const In&, Out&)>;
    using Emit = std::function<void(const In&, const Out&)>;
    using Idle = std::function<void()>;

    // jobs <= 1 runs each item on the calling thread as it is pushed.
    // `idle`, when given, runs on the calling thread before it sleeps
    // (the batch flushes its lines there, so they never wait on a sleeper).
    OrderedPipeline(int jobs, Work work, Emit emit, Idle idle = nullptr)
        : work_(std::move(work)), emit_(std::move(emit)), idle_(std::move(idle)),
          slots_(jobs > 1 ? static_cast<size_t>(jobs) * 4 : 1) {
        for (int i = 0; jobs > 1 && i < jobs; ++i) workers_.emplace_back([this] { Serve(); });
    }
    OrderedPipeline(const OrderedPipeline&) = delete;
    OrderedPipeline& operator=(const OrderedPipeline&) = delete;
    ~OrderedPipeline() { Stop(); }

    // Queues an item, first handing on every result already done; when the
    // window is full, blocks until at most half of it is in flight. Emit
    // runs on this thread only.
    void Push(In item) {
        if (workers_.empty()) {
            work_(item, slots_[0].out);
            emit_(item, slots_[0].out);
            return;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        EmitReady(lock);
        if (pushed_ - emitted_ >= slots_.size()) EmitUntil(lock, slots_.size() / 2);
        Slot& slot = slots_[pushed_ % slots_.size()];
        slot.item = std::move(item);
        slot.done = false;
        ++pushed_;
        // Woken after the lock is let go, a worker does not wake only to
        // wait for it.
        const bool wakeOne = idleWorkers_ == static_cast<int>(workers_.size());
        lock.unlock();
        if (wakeOne) wake_.notify_one();
    }

    // Hands on every remaining result in order and stops the workers.
    void Finish() {
        if (!workers_.empty()) {
            std::unique_lock<std::mutex> lock(mutex_);
            EmitUntil(lock, 0);
        }
        Stop();
    }

private:
    struct Slot {
        In item{};
        Out out{};
        bool done = false;
        std::exception_ptr failure;
    };

    // Emits the finished results at the head of the window.
    void EmitReady(std::unique_lock<std::mutex>& lock) {
        while (emitted_ < pushed_ && slots_[emitted_ % slots_.size()].done) EmitHead(lock);
    }

    // Emits in order until at most `inFlight` items are left, sleeping
    // while the one it needs is not done.
    void EmitUntil(std::unique_lock<std::mutex>& lock, size_t inFlight) {
        while (pushed_ - emitted_ > inFlight) {
            // The last of the results to hand on now: sleeping until it is
            // done, rather than the head, lets the head's neighbours finish
            // in the meantime.
            const size_t target = pushed_ - inFlight - 1;
            if (!slots_[target % slots_.size()].done) {
                if (idle_) {
                    lock.unlock();
                    idle_();
                    lock.lock();
                }
                waitingFor_ = target;
                finished_.wait(lock, [&] { return slots_[target % slots_.size()].done; });
                waitingFor_ = kNobody;
            }
            EmitReady(lock);
            // A head still running: wait for it in turn.
            if (pushed_ - emitted_ > inFlight && !slots_[emitted_ % slots_.size()].done) {
                if (idle_) {
                    lock.unlock();
                    idle_();
                    lock.lock();
                }
                const size_t head = emitted_;
                waitingFor_ = head;
                finished_.wait(lock, [&] { return slots_[head % slots_.size()].done; });
                waitingFor_ = kNobody;
            }
        }
    }

    // A worker's exception is thrown here, on the caller's thread, in the
    // item's place.
    void EmitHead(std::unique_lock<std::mutex>& lock) {
        Slot& head = slots_[emitted_ % slots_.size()];
        ++emitted_;
        if (head.failure) std::rethrow_exception(head.failure);
        // Only this thread pushes, so the slot is not refilled before the
        // emit returns.
        lock.unlock();
        emit_(head.item, head.out);
        lock.lock();
    }

    void Serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (!stopping_ && claimed_ == pushed_) {
                ++idleWorkers_;
                wake_.wait(lock, [this] { return stopping_ || claimed_ < pushed_; });
                --idleWorkers_;
            }
            if (claimed_ == pushed_) return;  // stopping, nothing left
            const size_t index = claimed_++;
            Slot& slot = slots_[index % slots_.size()];
            const bool wakePeer = claimed_ < pushed_ && idleWorkers_ > 0;
            lock.unlock();
            if (wakePeer) wake_.notify_one();
            // The caller touches neither the item nor the result of a
            // claimed slot until it is done.
            std::exception_ptr failure;
            try {
                work_(slot.item, slot.out);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            slot.failure = failure;
            slot.done = true;
            if (index == waitingFor_) {
                lock.unlock();
                finished_.notify_one();
                lock.lock();
            }
        }
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& worker : workers_) worker.join();
        workers_.clear();
    }

    static constexpr size_t kNobody = static_cast<size_t>(-1);
    Work work_;
    Emit emit_;
    Idle idle_;
    std::vector<Slot> slots_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    size_t pushed_ = 0, claimed_ = 0, emitted_ = 0;
    size_t waitingFor_ = kNobody;  // the item whose result the caller sleeps for
    int idleWorkers_ = 0;
    bool stopping_ = false;
};

#endif
