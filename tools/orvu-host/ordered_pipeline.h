// Work spread over threads, results handed on in the order the items came:
// the batch check's lines stay byte for byte those of one worker. At most
// `window` items are in flight, so memory does not grow with the input.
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
    using Work = std::function<Out(const In&)>;
    using Emit = std::function<void(const In&, Out&)>;

    // jobs <= 1 runs each item on the calling thread as it is pushed.
    OrderedPipeline(int jobs, Work work, Emit emit)
        : work_(std::move(work)), emit_(std::move(emit)),
          slots_(jobs > 1 ? static_cast<size_t>(jobs) * 4 : 1) {
        for (int i = 0; jobs > 1 && i < jobs; ++i) workers_.emplace_back([this] { Serve(); });
    }
    OrderedPipeline(const OrderedPipeline&) = delete;
    OrderedPipeline& operator=(const OrderedPipeline&) = delete;
    ~OrderedPipeline() { Stop(); }

    // Queues an item, first handing on every result already done; blocks
    // while the window is full. Emit runs on this thread only.
    void Push(In item) {
        if (workers_.empty()) {
            Out out = work_(item);
            emit_(item, out);
            return;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        EmitReady(lock, pushed_ - emitted_ >= slots_.size());
        Slot& slot = slots_[pushed_ % slots_.size()];
        slot.item = std::move(item);
        slot.done = false;
        ++pushed_;
        wake_.notify_one();
    }

    // Hands on every remaining result in order and stops the workers.
    void Finish() {
        if (!workers_.empty()) {
            std::unique_lock<std::mutex> lock(mutex_);
            while (emitted_ < pushed_) EmitReady(lock, true);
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

    // Emits the finished results at the head of the window; with `wait`,
    // first waits for the head to finish. A worker's exception is thrown
    // here, on the caller's thread, in the item's place.
    void EmitReady(std::unique_lock<std::mutex>& lock, bool wait) {
        for (;;) {
            if (emitted_ == pushed_) return;
            Slot& head = slots_[emitted_ % slots_.size()];
            if (!head.done && !wait) return;
            finished_.wait(lock, [&head] { return head.done; });
            wait = false;
            ++emitted_;
            if (head.failure) std::rethrow_exception(head.failure);
            In item = std::move(head.item);
            Out out = std::move(head.out);
            lock.unlock();
            emit_(item, out);
            lock.lock();
        }
    }

    void Serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || claimed_ < pushed_; });
            if (claimed_ == pushed_) return;  // stopping, nothing left
            Slot& slot = slots_[claimed_++ % slots_.size()];
            const In item = slot.item;
            lock.unlock();
            Out out{};
            std::exception_ptr failure;
            try {
                out = work_(item);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            slot.out = std::move(out);
            slot.failure = failure;
            slot.done = true;
            finished_.notify_all();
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

    Work work_;
    Emit emit_;
    std::vector<Slot> slots_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    size_t pushed_ = 0, claimed_ = 0, emitted_ = 0;
    bool stopping_ = false;
};

#endif
