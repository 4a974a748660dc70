// SPDX-License-Identifier: MIT
#include "ui/qt_platform.h"

#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace ui {

namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;

std::int64_t steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void flushAndExit()
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

}  // namespace

// One timerfd on CLOCK_MONOTONIC (the steady clock's), armed to an absolute
// deadline and watched by the event loop; kept for the platform's life, so
// a frame costs one timerfd_settime and no allocation.
class DeadlineTimer {
public:
    DeadlineTimer() : fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
    {
        if (fd_ < 0) return;
        // The kernel may defer a sleeper's wake-up by its timer slack (50 us
        // by default); the frame deadline wants it on time.
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        // Reading the expiry count makes the descriptor quiet again.
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            std::uint64_t expiries = 0;
            [[maybe_unused]] const ssize_t n = ::read(fd_, &expiries, sizeof expiries);
            ++wakes_;
        });
    }
    ~DeadlineTimer()
    {
        notifier_.reset();
        if (fd_ >= 0) ::close(fd_);
    }
    DeadlineTimer(const DeadlineTimer&) = delete;
    DeadlineTimer& operator=(const DeadlineTimer&) = delete;

    bool valid() const { return fd_ >= 0; }
    std::optional<std::int64_t> armed() const { return armed_; }
    // How many times the event loop has seen the timer expire.
    std::uint64_t wakes() const { return wakes_; }

    // Sets the expiry to the steady-clock nanosecond `at`, or disarms. Any
    // expiry not yet read is dropped (the kernel clears it on every set).
    void arm(std::optional<std::int64_t> at)
    {
        armed_ = at;
        itimerspec expiry{};
        if (at) {
            expiry.it_value.tv_sec = static_cast<time_t>(*at / 1'000'000'000);
            expiry.it_value.tv_nsec = static_cast<long>(*at % 1'000'000'000);
        }
        timerfd_settime(fd_, at ? TFD_TIMER_ABSTIME : 0, &expiry, nullptr);
    }

    // Notes that the timer has expired by itself (one-shot: nothing to do).
    void forget() { armed_.reset(); }

private:
    int fd_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::optional<std::int64_t> armed_;
    std::uint64_t wakes_ = 0;
};

// Counts the events the application delivers, save the toolkit's own
// repaints: a pass that delivered nothing else has seen no event the
// caller waits for.
class EventWatch final : public QObject {
public:
    EventWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~EventWatch() override
    {
        if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeEventFilter(this);
    }
    EventWatch(const EventWatch&) = delete;
    EventWatch& operator=(const EventWatch&) = delete;

    std::uint64_t seen() const { return seen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
            case QEvent::UpdateRequest:
            case QEvent::UpdateLater:
            case QEvent::Paint:
                break;
            default:
                ++seen_;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::uint64_t seen_ = 0;
};

QtPlatform::QtPlatform(ExitAction exitAction)
    : exit_(exitAction ? std::move(exitAction) : ExitAction(flushAndExit))
{
}

QtPlatform::~QtPlatform() = default;

std::optional<std::int64_t> QtPlatform::deadlineNanoseconds(std::uint32_t wakeAt, std::int64_t nowNanoseconds)
{
    const std::int64_t nowMs = nowNanoseconds / kNsPerMs;
    const auto ticksLeft = static_cast<std::int32_t>(wakeAt - static_cast<std::uint32_t>(nowMs));
    if (ticksLeft <= 0) return std::nullopt;
    // The counter reads wakeAt from the start of that millisecond on.
    return (nowMs + ticksLeft) * kNsPerMs;
}

std::int64_t QtPlatform::msUntil(std::uint32_t wakeAt, std::int64_t nowNanoseconds)
{
    const std::optional<std::int64_t> deadline = deadlineNanoseconds(wakeAt, nowNanoseconds);
    if (!deadline) return 0;
    return (*deadline - nowNanoseconds + kNsPerMs - 1) / kNsPerMs;
}

bool QtPlatform::hasPreciseTimer()
{
    if (!timer_) timer_ = std::make_unique<DeadlineTimer>();
    return timer_->valid();
}

void QtPlatform::waitForEventOrTimer(std::int64_t deadline)
{
    if (!watch_) watch_ = std::make_unique<EventWatch>();
    const std::uint64_t wakesBefore = timer_->wakes();
    const std::uint64_t seenBefore = watch_->seen();
    // A pass that only delivered repaints returns at once (the toolkit
    // counts a posted repaint as an event); the wait goes on in another.
    do {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    } while (timer_->wakes() == wakesBefore && watch_->seen() == seenBefore &&
             steadyNanoseconds() < deadline);
}

void QtPlatform::processEvents(std::optional<std::uint32_t> wakeAt)
{
    if (!wakeAt) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return;
    }
    const std::int64_t now = steadyNanoseconds();
    const std::optional<std::int64_t> deadline = deadlineNanoseconds(*wakeAt, now);
    if (!deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    if (hasPreciseTimer()) {
        // A nested pass borrows the timer and gives it back as it was.
        const std::optional<std::int64_t> outer = timer_->armed();
        const std::uint64_t wakesBefore = timer_->wakes();
        // Set to the deadline itself: waking a little early to sleep the rest
        // would be more punctual by a few hundredths of a millisecond, at the
        // price of a second sleep and wake-up every frame.
        timer_->arm(*deadline);
        waitForEventOrTimer(*deadline);
        const bool woke = timer_->wakes() != wakesBefore;
        // An expired timer needs no disarming: one system call less a frame.
        if (outer || !woke)
            timer_->arm(outer);
        else
            timer_->forget();
        return;
    }
    const std::int64_t ms = msUntil(*wakeAt, now);
    // A coarse timer may fire early and leave the wait blocked: keep it precise.
    // A local timer per pass, so that nested passes each keep their own.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(static_cast<int>(std::min<std::int64_t>(ms, INT_MAX)));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    wake.stop();
}

std::uint32_t QtPlatform::tickCount()
{
    return static_cast<std::uint32_t>(steadyNanoseconds() / kNsPerMs);
}

void QtPlatform::randomize()
{
    random_.seedFromClock();
}

float QtPlatform::nextRandom()
{
    return random_.next();
}

void QtPlatform::endProgram()
{
    std::fflush(stdout);
    std::fflush(stderr);
    exit_();
    // An exit action that returns has broken its contract.
    std::abort();
}

}  // namespace ui
