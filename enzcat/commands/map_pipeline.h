#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "enzcat/cli/command_io.h"
#include "enzcat/commands/map_record.h"
#include "sequence/sequence_file.h"

namespace enzsplit::enzcat {

// The cores this process may run on (its affinity, which a container or taskset narrows), at
// least 1.
std::size_t CoresOfThisProcess();

// Records mapped together by one thread, with their output. A unit holds a few hundred KiB of
// bases (a file of reads gives thousands of records a unit, so that what a unit costs to pass
// between threads is spread over them), or one longer record.
struct MapUnit {
  struct Record {
    std::string name;
    std::size_t from, size;  // its bases in `bases`
    bool circular;
    const std::string* path;  // its file's
  };
  // A chunk of text, or a word told after the text before it.
  struct Chunk {
    std::string text;
    std::optional<MapNote> note;
  };
  // Some of the output, written by one thread, as the writer takes it in its order.
  struct Part {
    std::deque<Chunk> chunks;
    bool done = false;  // every chunk is handed over
  };
  std::string bases;
  std::vector<Record> records;
  std::vector<MapNote> notes;  // told after the records' output
  // A long record (the unit's one) is searched a piece at a time, by as many threads: the
  // pieces' bases, and their hits as each is found. The thread that finds the last merges them,
  // and its TSV of every break is then written in parts, a range of enzymes each.
  std::vector<std::pair<std::size_t, std::size_t>> pieces;
  std::vector<PieceHits> found;
  std::size_t piecesFound = 0;
  MergedHits merged;
  std::vector<Part> parts = std::vector<Part>(1);
  std::size_t serial = 0;   // its place in the order the records were read
  std::size_t writing = 0;  // the part the writer writes
  bool begun = false;       // the writer has begun writing it
};

// Where the writer puts each unit's output, in the order the records were read.
class UnitOutput {
 public:
  virtual ~UnitOutput() = default;
  // Before the unit's first text: the TSV's header, once.
  virtual void Begin(const MapUnit& unit) = 0;
  virtual void Text(std::string_view text) = 0;
  // A word a record's work told, after the text before it. False when the run ends there with
  // status 2.
  virtual bool Note(const MapNote& note) = 0;
  // After its last text: its notes told. False when the run ends there with status 2.
  virtual bool End(const MapUnit& unit) = 0;
  // The output has failed (its reader gone): nothing more is read.
  virtual bool Failed() const = 0;
};

// Records mapped by several threads, their output in the order they were read, byte for byte as
// one thread writes it: the caller's thread reads and writes; each worker maps a unit at a time
// into a buffer of its own. A record of at least twice `pieceBases` (not 0) is searched in
// pieces of at least `pieceBases`. Bounded: at most 3 units a thread in flight, at most
// kBasesInFlight of bases among them (or one unit, when it alone is longer), and at most
// kOutputHeldAThread a thread of output waiting for its turn (a worker whose part is not next
// waits past it).
class MapPipeline {
 public:
  static constexpr std::size_t kUnitBases = std::size_t{256} << 10;
  static constexpr std::size_t kBasesInFlight = std::size_t{512} << 20;
  static constexpr std::size_t kOutputHeldAThread = std::size_t{64} << 20;
  static constexpr std::size_t kChunk = std::size_t{1} << 20;  // output handed over at once

  using MakeWork = std::function<std::unique_ptr<RecordWork>()>;
  MapPipeline(std::size_t threads, std::size_t pieceBases, const MakeWork& makeWork,
              UnitOutput& output);
  ~MapPipeline();
  MapPipeline(const MapPipeline&) = delete;
  MapPipeline& operator=(const MapPipeline&) = delete;

  // A record to map (its bases copied). False when the run stops: the output failed, or a note
  // ended it.
  bool Add(const SequenceRecord& record, bool circular, const std::string& path);
  // A note told after the records added before it.
  bool Tell(MapNote note);
  // Writes everything still in flight. False when the run ended with status 2 on a note. These
  // three throw std::bad_alloc when a worker ran out of memory.
  bool Finish();
  bool stopped() const { return stopped_; }
  bool ended() const { return ended_; }

 private:
  class UnitSink;
  // What a worker does: map a unit, search a piece of one, or write a part of one.
  struct Task {
    enum class Kind { kUnit, kPiece, kPart } kind;
    MapUnit* unit;
    std::size_t index;
  };
  // The unit of one long record, in pieces.
  std::unique_ptr<MapUnit> InPieces(const SequenceRecord& record, bool circular,
                                    const std::string& path) const;
  bool Close();
  // Writes what the oldest unit's part being written has handed over, waiting for some when
  // `wait`; then the next part, or the next unit, once it is done.
  void WriteOldest(bool wait);
  void EndOldest();
  void Work(RecordWork& work);
  void Do(RecordWork& work, const Task& task);
  void SearchPiece(RecordWork& work, MapUnit& unit, std::size_t piece);
  void Map(RecordWork& work, MapUnit& unit);
  void WritePart(RecordWork& work, MapUnit& unit, std::size_t part);
  // The part done: the unit may be written and gone after this.
  void PartDone(MapUnit& unit, std::size_t part);
  // Hands a chunk of a part's output over; waits while too much is held for parts not next.
  // False once the run stops.
  bool HandOver(MapUnit& unit, std::size_t part, MapUnit::Chunk chunk);
  void Stop();
  // A chunk's string, with the room a chunk written before had: the chunks of a genome's
  // output, a MiB each, are not each taken from the system and given back.
  std::string SpareChunk();

  UnitOutput& output_;
  const std::size_t most_;  // units in flight
  const std::size_t pieceBases_;
  const std::size_t mostHeld_;  // output waiting for its turn
  const std::size_t threads_;
  std::unique_ptr<MapUnit> open_ = std::make_unique<MapUnit>();
  std::mutex mutex_;
  std::condition_variable work_, written_, handed_;
  std::deque<std::unique_ptr<MapUnit>> inFlight_;  // oldest first
  std::deque<Task> waiting_;                       // not yet taken by a worker
  std::size_t basesInFlight_ = 0;
  std::size_t units_ = 0;           // units put in flight
  std::size_t held_ = 0;            // output handed over, not yet written
  std::vector<std::string> spare_;  // chunks written, for the workers to fill again
  bool stopping_ = false;
  bool stopped_ = false;      // (the caller's thread) the output failed or the run ended
  bool ended_ = false;        // a note ended the run with status 2
  bool outOfMemory_ = false;  // a worker ran out: the caller's thread throws std::bad_alloc
  std::vector<std::unique_ptr<RecordWork>> works_;
  std::vector<std::thread> workers_;
};

}  // namespace enzsplit::enzcat
