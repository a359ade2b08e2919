#include "watch/watch_session.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <vector>

#include "core/input_gathering.h"
#include "platform/clock.h"
#include "platform/folder_events.h"
#include "platform/pending_files.h"
#include "platform/remote_file_system.h"
#include "platform/signal_reader.h"
#include "run/conversion_run.h"
#include "watch/folder_watches.h"
#include "watch/quiet_table.h"

namespace rondix {
namespace {

class EndOfBatch {
 public:
  EndOfBatch() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
  ~EndOfBatch() {
    if (fd_ >= 0) close(fd_);
  }
  EndOfBatch(const EndOfBatch&) = delete;
  EndOfBatch& operator=(const EndOfBatch&) = delete;
  int fd() const { return fd_; }
  void Tell() const {
    const uint64_t one = 1;
    while (write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
  }
  void Clear() const {
    uint64_t count = 0;
    [[maybe_unused]] ssize_t n = read(fd_, &count, sizeof count);
  }

 private:
  int fd_;
};

class WatchSession {
 public:
  WatchSession(RunContext& run, const WatchOptions& options, const WatchHooks& hooks)
      : run_(run),
        options_(options),
        hooks_(hooks),
        inputs_(run.project.state),
        signals_({SIGINT, SIGTERM, SIGHUP}),
        watches_(events_),
        quiet_(options.quietMillis),
        forward_(run.onSettled) {
    run_.onSettled = [this](const FileOutcome& file, const RunTally& tally) {
      ++settled_;
      if (!file.upToDate || firstPass_) forward_(file, tally);
    };
  }
  ~WatchSession() { run_.onSettled = forward_; }

  WatchEnd Run() {
    if (events_.fd() < 0 || signals_.fd() < 0 || batchEnd_.fd() < 0) {
      Note("cannot watch the inputs: " +
           WatchFailureReason(events_.fd() < 0 ? events_.error() : errno));
      return {};
    }
    StartBatch(Rescan(), /*rescan=*/true);
    if (!started_) {
      FinishBatch();
      return {};
    }
    Loop();
    // Files seen changing and not converted yet are left for the next run to find.
    for (const auto& [key, file] : quiet_.TakeDue(std::numeric_limits<int64_t>::max())) {
      TellSkipped(file.shown, {});
    }
    return {true, stopSignal_};
  }

 private:
  void Note(const std::string& text) const {
    if (hooks_.note) hooks_.note(text);
  }

  template <typename Folder>
  static std::string Shown(const Folder& folder) {
    return folder.shown.empty() ? std::string("./") : folder.shown;
  }

  void Loop() {
    pollfd fds[3] = {
        {events_.fd(), POLLIN, 0}, {signals_.fd(), POLLIN, 0}, {batchEnd_.fd(), POLLIN, 0}};
    for (;;) {
      if (poll(fds, 3, Timeout()) < 0 && errno != EINTR) break;
      if (fds[0].revents != 0) ReadEvents();
      if (fds[1].revents != 0) ReadSignals();
      if (fds[2].revents != 0) {
        batchEnd_.Clear();
        FinishBatch();
        if (firstPass_) {
          firstPass_ = false;
          if (hooks_.ready) hooks_.ready(watches_.size());
        }
      }
      if (inBatch_) continue;
      if (stopSignal_ != 0) break;
      const int64_t now = MonotonicMillis();
      if (rescanWanted_ || (options_.pollMillis > 0 && now >= nextPoll_)) {
        if (rescanWanted_ && hooks_.rescanning) hooks_.rescanning();
        rescanWanted_ = false;
        StartBatch(Rescan(), /*rescan=*/true);
      } else if (const auto due = quiet_.NextDue(); due && *due <= now) {
        StartBatch(DueFiles(now), /*rescan=*/false);
      }
    }
  }

  // Milliseconds until the next thing to do; -1: only a notice, a signal or the batch's end.
  int Timeout() const {
    if (inBatch_) return -1;
    std::optional<int64_t> wake = quiet_.NextDue();
    if (options_.pollMillis > 0) wake = std::min(wake.value_or(nextPoll_), nextPoll_);
    if (!wake) return -1;
    const int64_t left = *wake - MonotonicMillis();
    return static_cast<int>(std::clamp<int64_t>(left, 0, 1 << 30));
  }

  void ReadSignals() {
    while (const int signal = signals_.Read()) {
      if (signal == SIGHUP) {
        rescanWanted_ = true;
        continue;
      }
      if (stopSignal_ != 0) {
        // Asked again: the files in hand are abandoned, as in a run; held, no other goes in
        // place meanwhile.
        if (run_.publishing != nullptr) run_.publishing->lock();
        AbandonPendingFiles();
        std::_Exit(128 + signal);
      }
      stopSignal_ = signal;
      if (inBatch_) StopConversion(run_.progress);
    }
  }

  void ReadEvents() {
    std::vector<FolderEvent> events;
    events_.Read(events);
    const int64_t now = MonotonicMillis();
    for (const FolderEvent& event : events) {
      if (event.change == FolderChange::Overflow) {
        rescanWanted_ = true;
        continue;
      }
      const WatchedFolder* folder = watches_.Find(event.watch);
      if (folder == nullptr) continue;
      if (event.change == FolderChange::FolderGone) {
        if (folder->relative.empty() && folder->onlyNames.empty()) {
          Note(Shown(*folder) + ": the folder went; it is no longer watched");
        }
        quiet_.ForgetBelow(folder->key);
        watches_.Ended(event.watch);
        continue;
      }
      if (event.isFolder) {
        if (folder->onlyNames.empty()) FolderChanged(*folder, event, now);
        continue;
      }
      if (!folder->onlyNames.empty() && !folder->onlyNames.contains(event.name)) continue;
      const std::string key = folder->key + event.name;
      if (!Accepted(key)) continue;
      if (event.change == FolderChange::Gone) {
        quiet_.Forget(key);
      } else {
        quiet_.Touch(key, {folder->shown + event.name, folder->relative}, now);
      }
    }
  }

  // A folder made or moved in is walked, watched first, and what it holds is taken as
  // changed; one that went is no more watched.
  void FolderChanged(const WatchedFolder& folder, const FolderEvent& event, int64_t now) {
    const std::string key = folder.key + event.name + "/";
    if (event.change == FolderChange::Gone) {
      quiet_.ForgetBelow(key);
      watches_.DropBelow(key);
      return;
    }
    Project scratch;
    scratch.state = inputs_;
    InputGatherer gatherer(scratch, Gathering());
    gatherer.AddWalkedFolder(key, folder.shown + event.name + "/",
                             folder.relative + event.name + "/");
    for (const std::string& text : gatherer.notes()) Note(text);
    for (const auto& [path, entry] : scratch.inputs) {
      quiet_.Touch(path, {entry.ShownPath(path), entry.relativeSubfolder}, now);
    }
  }

  bool Accepted(const std::string& path) const {
    const auto& accepted = inputs_.acceptedExtensions;
    return std::find(accepted.begin(), accepted.end(), FileExtension(path)) != accepted.end();
  }

  GatherOptions Gathering() {
    return {.followLinks = options_.followLinks,
            .onFolder = [this](const GatheredFolder& folder) { Watch(folder); }};
  }

  void Watch(const GatheredFolder& folder) {
    if (const int error = watches_.Add(folder); error != 0) {
      if (failedWatches_.insert(folder.key).second) {
        Note(Shown(folder) + ": cannot watch: " + WatchFailureReason(error));
      }
      // The first look must watch everything, or files would be missed without a word.
      if (firstPass_) watchFailed_ = true;
      return;
    }
    if (options_.pollMillis > 0) return;
    const std::string remote = RemoteFileSystemName(folder.key);
    if (!remote.empty() && remoteSaid_.insert(remote).second) {
      Note(Shown(folder) + ": on " + remote +
           ", where changes made elsewhere raise no notice; --watch-poll=SECONDS looks at "
           "everything again that often");
    }
  }

  // Every input walked again (each folder watched before it is listed); the files waiting
  // for their quiet time are left to it.
  InputList Rescan() {
    Project scratch;
    scratch.state = inputs_;
    InputGatherer gatherer(scratch, Gathering());
    for (const CommandLineInput& input : inputs_.commandLineInputs) {
      gatherer.Add(input.path);
    }
    std::erase_if(scratch.inputs, [this](const auto& entry) { return quiet_.Holds(entry.first); });
    nextPoll_ = MonotonicMillis() + options_.pollMillis;
    return std::move(scratch.inputs);
  }

  InputList DueFiles(int64_t now) {
    InputList inputs;
    for (auto& [key, file] : quiet_.TakeDue(now)) {
      struct stat st {};
      if (stat(key.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;  // gone again
      inputs.emplace(
          key, InputEntry{std::move(file.relative),
                          file.shown == key ? std::string() : std::move(file.shown), st.st_mtim});
    }
    return inputs;
  }

  void StartBatch(InputList inputs, bool rescan) {
    started_ = !watchFailed_;
    if (!started_ || inputs.empty()) {
      if (firstPass_ && started_) {
        firstPass_ = false;
        if (hooks_.ready) hooks_.ready(watches_.size());
      }
      return;
    }
    batch_.clear();
    // A later look at everything tells only of what it did: the files it did not get to
    // were most likely up to date.
    if (!rescan || firstPass_) {
      for (const auto& [path, entry] : inputs) batch_.push_back(entry.ShownPath(path));
    }
    run_.project.inputs = std::move(inputs);
    // A look at everything leaves what is done; a file that changed is done again, even
    // when its output looks newer (it may have changed while it was read).
    run_.choices.skipUpToDate = rescan;
    settled_ = 0;
    inBatch_ = true;
    StartConversion(run_, worker_, [this] { batchEnd_.Tell(); });
  }

  void FinishBatch() {
    if (!inBatch_) return;
    const RunTally tally = FinishConversion(worker_);
    inBatch_ = false;
    // A stop leaves the files not begun: they are told of as skipped.
    for (size_t i = settled_; i < batch_.size(); ++i) TellSkipped(batch_[i], tally);
    batch_.clear();
  }

  void TellSkipped(const std::string& shown, const RunTally& tally) const {
    FileOutcome skipped;
    skipped.facts.inputPath = shown;
    skipped.skipped = true;
    skipped.reason = "the watch was stopped";
    forward_(skipped, tally);
  }

  RunContext& run_;
  const WatchOptions& options_;
  const WatchHooks& hooks_;
  // What the walks read (the inputs, the extensions taken), copied before any batch: a
  // batch writes its counters into the run's state as it ends, while notices are read.
  const ProjectState inputs_;
  SignalReader signals_;  // before any thread
  FolderEvents events_;
  EndOfBatch batchEnd_;
  FolderWatches watches_;
  QuietTable quiet_;
  std::function<void(const FileOutcome&, const RunTally&)> forward_;
  ConversionWorker worker_;
  std::vector<std::string> batch_;  // the batch's files to tell of, as shown, in its order
  size_t settled_ = 0;              // by the batch's workers, read once it ended
  bool inBatch_ = false;
  bool firstPass_ = true;
  bool started_ = false;
  bool watchFailed_ = false;
  bool rescanWanted_ = false;
  int stopSignal_ = 0;
  int64_t nextPoll_ = 0;
  std::set<std::string> failedWatches_;
  std::set<std::string> remoteSaid_;
};

}  // namespace

WatchEnd RunWatch(RunContext& run, const WatchOptions& options, const WatchHooks& hooks) {
  return WatchSession(run, options, hooks).Run();
}

}  // namespace rondix
