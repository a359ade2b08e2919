#include "watch/watch_session.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/input_gathering.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/folder_events.h"
#include "platform/pending_files.h"
#include "platform/remote_file_system.h"
#include "platform/signal_reader.h"
#include "run/conversion_run.h"
#include "run/job_feed.h"
#include "watch/folder_watches.h"
#include "watch/quiet_table.h"

namespace rondix {
namespace {

// An eventfd the batch's threads ring to wake the loop: the batch ended, or its feed ran out.
class Doorbell {
 public:
  Doorbell() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
  ~Doorbell() {
    if (fd_ >= 0) close(fd_);
  }
  Doorbell(const Doorbell&) = delete;
  Doorbell& operator=(const Doorbell&) = delete;
  int fd() const { return fd_; }
  void Ring() const {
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

// How often notices are read while a batch has files waiting for its workers: soon enough
// for the kernel's queue (16384 notices by default) whatever a batch writes meanwhile.
constexpr int kBusyReadMillis = 10;

// What a run keeps of each file it settled (the names it wrote, the folders it made) is let
// go when it ends, so however long files keep coming, a batch takes at most this many.
constexpr size_t kMostFilesPerBatch = 16384;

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
      if (!file.upToDate || firstPass_) forward_(file, tally);
    };
  }
  ~WatchSession() { run_.onSettled = forward_; }

  WatchEnd Run() {
    if (events_.fd() < 0 || signals_.fd() < 0 || bell_.fd() < 0) {
      Note("cannot watch the inputs: " +
           WatchFailureReason(events_.fd() < 0 ? events_.error() : errno));
      return {};
    }
    StartLook(Rescan());
    if (!started_) return {};
    Loop();
    if (feed_) {  // the loop failed: the batch in hand ends first
      feed_->Close();
      FinishBatch();
    }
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
        {events_.fd(), POLLIN, 0}, {signals_.fd(), POLLIN, 0}, {bell_.fd(), POLLIN, 0}};
    for (;;) {
      // While the workers have files waiting, the notices (most of them of the files the
      // batch writes) are read in gulps instead of as each comes.
      const bool busy = feed_ && !feed_->empty();
      fds[0].fd = busy ? -1 : events_.fd();
      if (poll(fds, 3, Timeout(busy)) < 0 && errno != EINTR) break;
      if (busy || fds[0].revents != 0) ReadEvents();
      if (fds[1].revents != 0) ReadSignals();
      if (fds[2].revents != 0) bell_.Clear();
      if (feed_ && ConversionEnded(worker_)) FinishBatch();
      if (stopSignal_ != 0) {
        if (feed_) continue;
        break;
      }
      const int64_t now = MonotonicMillis();
      if (rescanWanted_ || (options_.pollMillis > 0 && now >= nextPoll_)) {
        // A look at everything waits for the batch in hand to end.
        if (!feed_) {
          if (rescanWanted_ && hooks_.rescanning) hooks_.rescanning();
          rescanWanted_ = false;
          StartLook(Rescan());
        } else if (Feeding()) {
          feed_->Close();
        }
        continue;
      }
      if (const auto due = quiet_.NextDue(); due && *due <= now) {
        // Files due while the batch in hand goes on join it; while it ends, they wait for
        // the next.
        if (!feed_) StartFed();
        if (Feeding()) feed_->Add(DueFiles(now));
      }
      // Nothing left to take and nothing on its way: the batch may end. It ends too once it
      // has taken its most files.
      if (Feeding() &&
          ((feed_->empty() && !quiet_.NextDue()) || feed_->size() >= kMostFilesPerBatch)) {
        feed_->Close();
      }
    }
  }

  // A batch is going on and still takes files.
  bool Feeding() const { return feed_ && !feed_->closed(); }

  // Milliseconds until the next thing to do; -1: only a notice, a signal or the bell. While
  // the workers have files waiting (`busy`), files that become due wait until the feed runs
  // out (the bell) and go in together, and notices are read every kBusyReadMillis.
  int Timeout(bool busy) const {
    int timeout = -1;
    if (!feed_ || Feeding()) {  // else a batch is ending: the bell rings at its end
      std::optional<int64_t> wake = busy ? std::nullopt : quiet_.NextDue();
      if (options_.pollMillis > 0) wake = std::min(wake.value_or(nextPoll_), nextPoll_);
      if (wake) {
        const int64_t left = *wake - MonotonicMillis();
        timeout = static_cast<int>(std::clamp<int64_t>(left, 0, 1 << 30));
      }
    }
    return busy && (timeout < 0 || timeout > kBusyReadMillis) ? kBusyReadMillis : timeout;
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
      if (feed_) {
        StopConversion(run_.progress);
        feed_->Close();
      }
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
        const WatchedFolder gone = *folder;
        quiet_.ForgetBelow(gone.key);
        watches_.Ended(event.watch);
        if (gone.relative.empty() && gone.onlyNames.empty()) AwaitFolder(gone);
        continue;
      }
      if (event.isFolder) {
        if (folder->onlyNames.empty()) {
          FolderChanged(*folder, event, now);
        } else if (const auto back = awaited_.find(folder->key + event.name + "/");
                   back != awaited_.end() && event.change != FolderChange::Gone) {
          FolderBack(back->second);
          awaited_.erase(back);
        }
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

  // A folder named on the command line went (removed, or moved away): its parent is watched
  // for its name, and once a folder of that name is made or moved in again, everything is
  // looked at again, which watches it.
  void AwaitFolder(const WatchedFolder& gone) {
    const std::string parent = FolderAbove(gone.key);
    const std::string name = gone.key.substr(parent.size(), gone.key.size() - parent.size() - 1);
    if (parent.empty() || watches_.Add({parent, FolderAbove(gone.shown), "", name}) != 0) {
      Note(Shown(gone) + ": the folder went; it is no longer watched");
      return;
    }
    Note(Shown(gone) + ": the folder went; it is watched again when it is back");
    // Back before its parent was watched: no notice will tell.
    struct stat st {};
    if (stat(gone.key.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      FolderBack(Shown(gone));
    } else {
      awaited_[gone.key] = Shown(gone);
    }
  }

  void FolderBack(const std::string& shown) {
    Note(shown + ": the folder is back; it is watched again");
    rescanWanted_ = true;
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
    // A file saved while its folder was listed has its notice waiting already (the folder was
    // watched first): read now, it leaves the file to its quiet time instead of to this look
    // and then once more.
    ReadEvents();
    std::erase_if(scratch.inputs, [this](const auto& entry) { return quiet_.Holds(entry.first); });
    nextPoll_ = MonotonicMillis() + options_.pollMillis;
    return std::move(scratch.inputs);
  }

  std::vector<FileJob> DueFiles(int64_t now) {
    std::vector<FileJob> jobs;
    for (auto& [key, file] : quiet_.TakeDue(now)) {
      struct stat st {};
      if (stat(key.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;  // gone again
      jobs.push_back({std::move(file.shown), std::move(file.relative), st.st_mtim});
    }
    return jobs;
  }

  // A look at everything: a batch of its own, which leaves what is done.
  void StartLook(InputList inputs) {
    started_ = !watchFailed_;
    if (!started_) return;
    if (inputs.empty()) {
      FirstPassOver();
      return;
    }
    // A later look tells only of what it did: the files a stop kept it from were most
    // likely up to date.
    tellLeft_ = firstPass_;
    run_.choices.skipUpToDate = true;
    Start(std::make_unique<JobFeed>(JobsOf(inputs)));
  }

  // A batch that files join as they become due, until it runs out of them. A file that
  // changed is done again, even when its output looks newer (it may have changed while it
  // was read).
  void StartFed() {
    tellLeft_ = true;
    run_.choices.skipUpToDate = false;
    Start(std::make_unique<JobFeed>([this] { bell_.Ring(); }));
  }

  void Start(std::unique_ptr<JobFeed> feed) {
    feed_ = std::move(feed);
    StartConversion(run_, worker_, *feed_, [this] { bell_.Ring(); });
  }

  void FinishBatch() {
    const RunTally tally = FinishConversion(worker_);
    // A stop leaves the files not begun: they are told of as skipped.
    const std::vector<FileJob> left = feed_->Left();
    feed_.reset();
    if (tellLeft_) {
      for (const FileJob& job : left) TellSkipped(job.inputPath, tally);
    }
    FirstPassOver();
  }

  void FirstPassOver() {
    if (!firstPass_) return;
    firstPass_ = false;
    if (hooks_.ready) hooks_.ready(watches_.size());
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
  Doorbell bell_;
  FolderWatches watches_;
  QuietTable quiet_;
  std::function<void(const FileOutcome&, const RunTally&)> forward_;
  ConversionWorker worker_;
  std::unique_ptr<JobFeed> feed_;  // of the batch going on; none between batches
  bool tellLeft_ = false;          // the batch's files a stop left are told of as skipped
  bool firstPass_ = true;
  bool started_ = false;
  bool watchFailed_ = false;
  bool rescanWanted_ = false;
  int stopSignal_ = 0;
  int64_t nextPoll_ = 0;
  std::set<std::string> failedWatches_;
  std::set<std::string> remoteSaid_;
  // Folders named on the command line that went, as shown, by key.
  std::map<std::string, std::string> awaited_;
};

}  // namespace

WatchEnd RunWatch(RunContext& run, const WatchOptions& options, const WatchHooks& hooks) {
  return WatchSession(run, options, hooks).Run();
}

}  // namespace rondix
