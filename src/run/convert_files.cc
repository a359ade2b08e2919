#include "run/convert_files.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/text.h"
#include "platform/clock.h"
#include "platform/open_files_limit.h"
#include "platform/processors.h"
#include "platform/stale_temporaries.h"
#include "run/pipeline.h"
#include "run/publisher.h"
#include "run/run_order.h"
#include "run/run_plan.h"
#include "run/settler.h"

namespace rondix {
namespace {

// Most files one flush to disk covers: enough that a flush is rare among small files.
constexpr size_t kMostFilesPublishedTogether = 256;

// Files waiting for their turn and files waiting to be put in place each hold descriptors:
// the two share what is left, the order taking no more than it can use.
struct FileWindows {
  size_t order;
  size_t publishing;
};
FileWindows WindowsFor(const RunPlan& plan) {
  const size_t workers = plan.workers;
  // An --update worker keeps the folders of its last file open.
  const size_t checks = plan.choices.skipUpToDate ? workers * UpToDateCheck::kDescriptors : 0;
  const size_t left = DescriptorsLeft();
  const size_t files = DescriptorWindow(left - std::min(left, checks));
  const size_t order = std::min(4 * workers, std::max<size_t>(1, files / 2));
  return {order,
          std::clamp<size_t>(files - std::min(files, order), 1, kMostFilesPublishedTogether)};
}

// One run over its files: each worker takes the next file until none is left or the run
// stops; finished files wait in `files_` for their turn to be settled, then in the
// publisher to be flushed and put in place.
class FileRun {
 public:
  FileRun(RunContext& ctx, JobFeed& feed)
      : ctx_(ctx),
        feed_(feed),
        plan_(PlanRun(ctx, feed.closed() ? feed.size() : std::numeric_limits<size_t>::max())),
        windows_(WindowsFor(plan_)),
        settler_(ctx, plan_, static_cast<int32_t>(feed.size())),
        publisher_(windows_.publishing, [this](ConvertedFile& file) { settler_.Publish(file); }),
        files_(windows_.order),
        order_(windows_.order, [this](size_t index) { SettleFile(index); }) {}

  RunTally Run() {
    // Given an output folder, a run clears it of what killed runs left even when it writes
    // nothing there; a dry run changes nothing.
    if (!plan_.choices.besideInputs && !plan_.choices.dryRun)
      RemoveStaleTemporariesOnce(plan_.outputFolder);
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < plan_.workers; ++i) helpers.emplace_back([this] { Work(); });
    Work();
    for (std::thread& helper : helpers) helper.join();
    publisher_.Close();
    settler_.SetTotal(static_cast<int32_t>(feed_.size()));
    RemoveEmptyMadeFolders();
    settler_.FlushFolders(FoldersAboveMadeFolders());

    settler_.Record(ctx_.project.state);
    std::lock_guard<std::mutex> guard(ctx_.progress.lock);
    ctx_.progress.filesConverted = settler_.tally().written;
    return settler_.tally();
  }

 private:
  void Work() {
    UpToDateCheck upToDate(!plan_.choices.dryRun);
    while (ctx_.progress.running.load() != 0) {
      std::optional<JobFeed::Taken> taken = feed_.Take();
      if (!taken) break;
      const size_t index = taken->index;
      order_.WaitToStart(index);
      if (Begin(taken->job)) {
        if (ctx_.onStarted) ctx_.onStarted(taken->job.inputPath);
        Convert(index, taken->job, upToDate);
      } else {
        feed_.GiveBack(std::move(*taken));
      }
      order_.Finish(index);
    }
  }

  // Counts `job` as started, after any pause, unless the run has been stopped.
  bool Begin(const FileJob& job) {
    ConversionProgress& progress = ctx_.progress;
    std::unique_lock<std::mutex> guard(progress.lock);
    const auto mayStart = [&] { return !progress.paused || progress.running == 0; };
    if (!mayStart() && ctx_.onHeldByPause) {
      guard.unlock();
      ctx_.onHeldByPause();
      guard.lock();
    }
    progress.changed.wait(guard, mayStart);
    if (progress.running.load() == 0) return false;
    ++progress.converting;
    progress.filesStarted = ++started_;
    progress.currentFile = job.inputPath;
    progress.lastFileTime = settler_.lastFileTime();
    return true;
  }

  void Convert(size_t index, const FileJob& job, UpToDateCheck& upToDate) {
    const FileContext file{plan_,
                           ctx_.overlays,
                           [this] { return EncoderThreads(); },
                           [this, index](FileFacts& facts) {
                             order_.WaitForEarlier(index);
                             settler_.GiveEarlierValues(facts);
                           },
                           [this](const std::string& path) { return settler_.NameTaken(path); },
                           &upToDate};
    const int64_t begun = MonotonicMillis();
    ++inFlight_;
    ConvertedFile converted = ConvertOneFile(job, file);
    --inFlight_;
    converted.outcome.milliseconds = MonotonicMillis() - begun;
    files_[Slot(index)] = std::move(converted);
    {
      std::lock_guard<std::mutex> guard(ctx_.progress.lock);
      --ctx_.progress.converting;
    }
    ctx_.progress.changed.notify_all();
  }

  // Called by the order, in input order; a file the run stopped before has nothing to settle.
  void SettleFile(size_t index) {
    std::optional<ConvertedFile>& file = files_[Slot(index)];
    if (!file) return;
    settler_.Settle(*file);
    madeFolders_.insert(madeFolders_.end(), file->madeFolders.begin(), file->madeFolders.end());
    publisher_.Add(std::move(*file));
    file.reset();
  }

  // Folders the run made for files that were then not written stay empty: once every file
  // is published, nothing can be writing into them any more. Deepest first.
  void RemoveEmptyMadeFolders() {
    std::sort(madeFolders_.begin(), madeFolders_.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& folder : madeFolders_) rmdir(folder.c_str());
  }

  // A folder the run made is a new name in the folder above it, which must be flushed as
  // well for the folder to last.
  std::vector<std::string> FoldersAboveMadeFolders() const {
    std::vector<std::string> above;
    for (const std::string& folder : madeFolders_) {
      if (access(folder.c_str(), F_OK) != 0) continue;  // removed: it stayed empty
      if (std::string up = FolderAbove(folder); !up.empty()) above.push_back(std::move(up));
    }
    return above;
  }

  // A file's place in `files_`: the window's files, which the order lets start, never share one.
  size_t Slot(size_t index) const { return index % files_.size(); }

  // A big picture may take the cores no other picture is using.
  int EncoderThreads() const { return std::max(1, cores_ - inFlight_.load() + 1); }

  RunContext& ctx_;
  JobFeed& feed_;
  const RunPlan plan_;
  const FileWindows windows_;
  Settler settler_;
  Publisher publisher_;  // after the settler, which it calls until it is closed
  std::vector<std::optional<ConvertedFile>> files_;  // the files of the order's window
  RunOrder order_;
  const int cores_ = OnlineProcessors(1024);
  std::atomic<int> inFlight_{0};
  std::vector<std::string> madeFolders_;  // by settled files, under the order's lock
  int32_t started_ = 0;                   // under progress.lock
};

}  // namespace

RunTally ConvertFiles(RunContext& ctx) {
  JobFeed feed(JobsOf(ctx.project.inputs));
  return ConvertFiles(ctx, feed);
}

RunTally ConvertFiles(RunContext& ctx, JobFeed& feed) { return FileRun(ctx, feed).Run(); }

}  // namespace rondix
