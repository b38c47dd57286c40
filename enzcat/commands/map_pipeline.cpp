#include "enzcat/commands/map_pipeline.h"

#include <sched.h>

#include <cerrno>
#include <new>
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

// A worker's output for a part of its unit, a chunk of up to a MiB at a time handed to the
// writer.
class MapPipeline::UnitSink final : public TextSink {
 public:
  UnitSink(MapPipeline& pipeline, MapUnit& unit, std::size_t part)
      : pipeline_(pipeline), unit_(unit), part_(part) {}
  int Take(std::string_view text) override {
    chunk_.append(text);
    if (chunk_.size() < kChunk) return 0;
    const bool handed =
        pipeline_.HandOver(unit_, part_, {std::exchange(chunk_, pipeline_.SpareChunk()), {}});
    return handed ? 0 : EPIPE;
  }
  // The text so far, then a word told after it.
  void Note(MapNote note) {
    pipeline_.HandOver(unit_, part_, {std::exchange(chunk_, {}), std::move(note)});
  }
  void Close() {
    if (!chunk_.empty()) pipeline_.HandOver(unit_, part_, {std::move(chunk_), {}});
  }

 private:
  MapPipeline& pipeline_;
  MapUnit& unit_;
  const std::size_t part_;
  std::string chunk_;
};

MapPipeline::MapPipeline(std::size_t threads, std::size_t pieceBases, const MakeWork& makeWork,
                         UnitOutput& output)
    : output_(output),
      most_(3 * threads),
      pieceBases_(pieceBases),
      mostHeld_(kOutputHeldAThread * threads),
      threads_(threads) {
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

std::unique_ptr<MapUnit> MapPipeline::InPieces(const SequenceRecord& record, bool circular,
                                               const std::string& path) const {
  auto unit = std::make_unique<MapUnit>();
  unit->records.push_back({record.name, 0, record.bases.size(), circular, &path});
  unit->bases = record.bases;
  const std::size_t size = record.bases.size(), count = size / pieceBases_;
  for (std::size_t k = 0; k < count; ++k) {
    unit->pieces.emplace_back(k * size / count, (k + 1) * size / count);
  }
  unit->found.resize(count);
  unit->parts.resize(threads_);
  return unit;
}

bool MapPipeline::Add(const SequenceRecord& record, bool circular, const std::string& path) {
  if (stopped_) return false;
  if (pieceBases_ > 0 && record.bases.size() / pieceBases_ >= 2) {
    if (!Close()) return false;
    open_ = InPieces(record, circular, path);
    return Close();
  }
  MapUnit& unit = *open_;
  unit.records.push_back({record.name, unit.bases.size(), record.bases.size(), circular, &path});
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
    unit->serial = units_++;
    inFlight_.push_back(std::exchange(open_, std::make_unique<MapUnit>()));
    if (unit->records.empty()) {
      unit->parts.front().done = true;  // notes alone: nothing to map
    } else if (unit->pieces.empty()) {
      waiting_.push_back({Task::Kind::kUnit, unit, 0});
      work_.notify_one();
    } else {
      for (std::size_t k = 0; k < unit->pieces.size(); ++k) {
        waiting_.push_back({Task::Kind::kPiece, unit, k});
      }
      work_.notify_all();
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
  std::deque<MapUnit::Chunk> chunks;
  bool partDone;
  {
    std::unique_lock lock(mutex_);
    MapUnit::Part& part = unit.parts[unit.writing];
    if (wait) {
      written_.wait(lock, [&] { return !part.chunks.empty() || part.done || outOfMemory_; });
    }
    if (outOfMemory_) throw std::bad_alloc();
    chunks.swap(part.chunks);
    for (const MapUnit::Chunk& chunk : chunks) held_ -= chunk.text.size();
    partDone = part.done;
    handed_.notify_all();
  }
  if (!unit.begun && (partDone || !chunks.empty())) {
    unit.begun = true;
    output_.Begin(unit);
  }
  for (const MapUnit::Chunk& chunk : chunks) {
    output_.Text(chunk.text);
    if (chunk.note && !output_.Note(*chunk.note)) {
      ended_ = true;
      break;
    }
  }
  {
    const std::lock_guard lock(mutex_);
    for (MapUnit::Chunk& chunk : chunks) {
      // Kept while the output held and the spare chunks together stay within the bound.
      if (held_ + (spare_.size() + 1) * kChunk > mostHeld_) break;
      chunk.text.clear();
      spare_.push_back(std::move(chunk.text));
    }
    if (partDone) {
      ++unit.writing;  // the next part's worker need wait no more
      handed_.notify_all();
    }
  }
  if (!output_.Failed() && !ended_ && unit.writing == unit.parts.size()) EndOldest();
  if (output_.Failed() || ended_) {
    stopped_ = true;
    Stop();
  }
}

// The oldest unit written: out of flight, its notes told.
void MapPipeline::EndOldest() {
  std::unique_ptr<MapUnit> ended;
  {
    const std::lock_guard lock(mutex_);
    basesInFlight_ -= inFlight_.front()->bases.size();
    ended = std::move(inFlight_.front());
    inFlight_.pop_front();
    handed_.notify_all();  // another unit is next: its worker need wait no more
  }
  if (!output_.End(*ended)) ended_ = true;
}

std::string MapPipeline::SpareChunk() {
  const std::lock_guard lock(mutex_);
  if (spare_.empty()) return {};
  std::string chunk = std::move(spare_.back());
  spare_.pop_back();
  return chunk;
}

bool MapPipeline::HandOver(MapUnit& unit, std::size_t part, MapUnit::Chunk chunk) {
  std::unique_lock lock(mutex_);
  if (stopping_) return false;
  held_ += chunk.text.size();
  unit.parts[part].chunks.push_back(std::move(chunk));
  written_.notify_one();
  handed_.wait(lock, [&] {
    return stopping_ || held_ <= mostHeld_ ||
           (inFlight_.front().get() == &unit && unit.writing == part);
  });
  return !stopping_;
}

void MapPipeline::Work(RecordWork& work) {
  for (;;) {
    Task task;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      task = waiting_.front();
      waiting_.pop_front();
    }
    try {
      Do(work, task);
    } catch (const std::bad_alloc&) {
      // Told by the caller's thread, as one thread tells it: the run ends there.
      const std::lock_guard lock(mutex_);
      outOfMemory_ = true;
      stopping_ = true;
      waiting_.clear();
      work_.notify_all();
      handed_.notify_all();
      written_.notify_all();
      return;
    }
  }
}

void MapPipeline::Do(RecordWork& work, const Task& task) {
  switch (task.kind) {
    case Task::Kind::kUnit:
      Map(work, *task.unit);
      break;
    case Task::Kind::kPiece:
      SearchPiece(work, *task.unit, task.index);
      break;
    case Task::Kind::kPart:
      WritePart(work, *task.unit, task.index);
      break;
  }
}

namespace {

SequenceRecord RecordOf(const MapUnit& unit, const MapUnit::Record& entry) {
  SequenceRecord record;
  record.name = entry.name;
  record.bases = std::string_view(unit.bases).substr(entry.from, entry.size);
  record.circular = entry.circular;
  return record;
}

}  // namespace

// A piece searched; the thread that searches the last merges the pieces' hits and writes the
// first part (or all) of the lines, the other parts given to other threads before anything else.
void MapPipeline::SearchPiece(RecordWork& work, MapUnit& unit, std::size_t piece) {
  const MapUnit::Record& entry = unit.records.front();
  const auto [from, to] = unit.pieces[piece];
  PieceHits found = work.SearchPiece(RecordOf(unit, entry), entry.circular, from, to);
  {
    const std::lock_guard lock(mutex_);
    unit.found[piece] = std::move(found);
    if (++unit.piecesFound < unit.pieces.size()) return;
  }
  if (!work.Merge(unit.found, unit.parts.size(), unit.merged)) {
    Map(work, unit);
    return;
  }
  {
    // Before every other task but the parts of units read before: an earlier unit's part
    // waiting behind a later one's could wait for ever, every worker waiting for its turn.
    const std::lock_guard lock(mutex_);
    auto at = waiting_.begin();
    while (at != waiting_.end() && at->kind == Task::Kind::kPart &&
           at->unit->serial < unit.serial) {
      ++at;
    }
    for (std::size_t part = 1; part < unit.parts.size(); ++part) {
      at = waiting_.insert(at, {Task::Kind::kPart, &unit, part}) + 1;
    }
    work_.notify_all();
  }
  WritePart(work, unit, 0);
}

void MapPipeline::Map(RecordWork& work, MapUnit& unit) {
  UnitSink sink(*this, unit, 0);
  {
    OutputStream out(sink);
    for (const MapUnit::Record& entry : unit.records) {
      const SequenceRecord record = RecordOf(unit, entry);
      std::optional<MapNote> note =
          unit.pieces.empty()
              ? work.Write(out, record, entry.circular, *entry.path)
              : work.WriteMerged(out, record, entry.circular, unit.merged, *entry.path);
      if (note) {
        out.Finish();
        sink.Note(std::move(*note));
      }
      if (out.failed()) break;
    }
    out.Finish();
  }
  sink.Close();
  // Every part at once: once the last is done, the unit may be written and gone.
  const std::lock_guard lock(mutex_);
  for (MapUnit::Part& part : unit.parts) part.done = true;
  written_.notify_one();
}

void MapPipeline::WritePart(RecordWork& work, MapUnit& unit, std::size_t part) {
  UnitSink sink(*this, unit, part);
  {
    OutputStream out(sink);
    const MapUnit::Record& entry = unit.records.front();
    work.WritePart(out, RecordOf(unit, entry), entry.circular, unit.merged, part);
    out.Finish();
  }
  sink.Close();
  PartDone(unit, part);
}

void MapPipeline::PartDone(MapUnit& unit, std::size_t part) {
  const std::lock_guard lock(mutex_);
  unit.parts[part].done = true;
  written_.notify_one();
}

}  // namespace enzsplit::enzcat
