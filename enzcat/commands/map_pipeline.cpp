#include "enzcat/commands/map_pipeline.h"

#include <sched.h>

#include <cerrno>
#include <thread>

namespace enzsplit::enzcat {

std::size_t CoresOfThisProcess() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    if (const int count = CPU_COUNT(&set); count > 0) return static_cast<std::size_t>(count);
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? hardware : 1;
}

// A worker's output for its unit, a chunk of up to a MiB at a time handed to the writer.
class MapPipeline::UnitSink final : public TextSink {
 public:
  UnitSink(MapPipeline& pipeline, MapUnit& unit) : pipeline_(pipeline), unit_(unit) {}
  int Take(std::string_view text) override {
    chunk_.append(text);
    if (chunk_.size() < kChunk) return 0;
    return pipeline_.HandOver(unit_, std::exchange(chunk_, {})) ? 0 : EPIPE;
  }
  void Close() {
    if (!chunk_.empty()) pipeline_.HandOver(unit_, std::move(chunk_));
  }

 private:
  static constexpr std::size_t kChunk = std::size_t{1} << 20;
  MapPipeline& pipeline_;
  MapUnit& unit_;
  std::string chunk_;
};

MapPipeline::MapPipeline(std::size_t threads, const MakeWork& makeWork, UnitOutput& output)
    : output_(output), most_(3 * threads) {
  for (std::size_t k = 0; k < threads; ++k) works_.push_back(makeWork());
  for (const std::unique_ptr<RecordWork>& work : works_) {
    workers_.emplace_back([this, &work] { Work(*work); });
  }
}

MapPipeline::~MapPipeline() {
  Stop();
  for (std::thread& worker : workers_) worker.join();
}

void MapPipeline::Stop() {
  const std::lock_guard lock(mutex_);
  stopping_ = true;
  waiting_.clear();
  work_.notify_all();
  handed_.notify_all();
}

bool MapPipeline::Add(const SequenceRecord& record, bool circular) {
  if (stopped_) return false;
  MapUnit& unit = *open_;
  unit.records.push_back({record.name, unit.bases.size(), record.bases.size(), circular});
  unit.bases.append(record.bases);
  return unit.bases.size() < kUnitBases || Close();
}

bool MapPipeline::Tell(MapNote note) {
  if (stopped_) return false;
  open_->notes.push_back(std::move(note));
  return Close();
}

bool MapPipeline::Finish() {
  Close();
  while (!stopped_ && !inFlight_.empty()) WriteOldest(true);
  return !ended_;
}

// The open unit into flight, once there is room for it: until then the oldest units are written.
bool MapPipeline::Close() {
  if (open_->records.empty() && open_->notes.empty()) return !stopped_;
  const std::size_t bases = open_->bases.size();
  while (!stopped_ && !inFlight_.empty() &&
         (inFlight_.size() >= most_ || basesInFlight_ + bases > kBasesInFlight)) {
    WriteOldest(true);
  }
  if (stopped_) return false;
  {
    const std::lock_guard lock(mutex_);
    basesInFlight_ += bases;
    MapUnit* unit = open_.get();
    inFlight_.push_back(std::exchange(open_, std::make_unique<MapUnit>()));
    if (unit->records.empty()) {
      unit->done = true;  // notes alone: nothing to map
    } else {
      waiting_.push_back(unit);
      work_.notify_one();
    }
  }
  // What is ready goes out as the reading goes on.
  while (!stopped_ && !inFlight_.empty()) {
    const std::size_t before = inFlight_.size();
    WriteOldest(false);
    if (inFlight_.size() == before) break;
  }
  return !stopped_;
}

void MapPipeline::WriteOldest(bool wait) {
  MapUnit& unit = *inFlight_.front();
  std::deque<std::string> chunks;
  bool done;
  {
    std::unique_lock lock(mutex_);
    if (wait) written_.wait(lock, [&] { return !unit.chunks.empty() || unit.done; });
    chunks.swap(unit.chunks);
    for (const std::string& chunk : chunks) held_ -= chunk.size();
    done = unit.done;
    handed_.notify_all();
  }
  if (!unit.begun && (done || !chunks.empty())) {
    unit.begun = true;
    output_.Begin(unit);
  }
  for (const std::string& chunk : chunks) output_.Text(chunk);
  if (!output_.Failed() && done) {
    const std::unique_ptr<MapUnit> ended = [&] {
      const std::lock_guard lock(mutex_);
      basesInFlight_ -= unit.bases.size();
      std::unique_ptr<MapUnit> oldest = std::move(inFlight_.front());
      inFlight_.pop_front();
      handed_.notify_all();  // another unit is next: its worker need wait no more
      return oldest;
    }();
    if (!output_.End(*ended)) ended_ = true;
  }
  if (output_.Failed() || ended_) {
    stopped_ = true;
    Stop();
  }
}

bool MapPipeline::HandOver(MapUnit& unit, std::string chunk) {
  std::unique_lock lock(mutex_);
  if (stopping_) return false;
  held_ += chunk.size();
  unit.chunks.push_back(std::move(chunk));
  written_.notify_one();
  handed_.wait(
      lock, [&] { return stopping_ || held_ <= kOutputHeld || inFlight_.front().get() == &unit; });
  return !stopping_;
}

void MapPipeline::Work(RecordWork& work) {
  for (;;) {
    MapUnit* unit;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      unit = waiting_.front();
      waiting_.pop_front();
    }
    Map(work, *unit);
  }
}

void MapPipeline::Map(RecordWork& work, MapUnit& unit) {
  UnitSink sink(*this, unit);
  {
    OutputStream out(sink);
    SequenceRecord record;
    for (MapUnit::Record& entry : unit.records) {
      record.name = std::move(entry.name);
      record.bases = std::string_view(unit.bases).substr(entry.from, entry.size);
      record.circular = entry.circular;
      work.Write(out, record, entry.circular);
      if (out.failed()) break;
    }
    out.Finish();
  }
  sink.Close();
  const std::lock_guard lock(mutex_);
  unit.done = true;
  written_.notify_one();
}

}  // namespace enzsplit::enzcat
