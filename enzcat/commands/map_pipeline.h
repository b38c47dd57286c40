#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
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

// A word told on standard error after the output of the records read before it.
struct MapNote {
  std::string what;
  int errorNumber = 0;  // a failed file call about `what`; 0: `what` is the whole problem
  bool refusal = true;  // a file or record not mapped: the run ends with status 2
};

// Records mapped together by one thread, with their output. A unit holds a few hundred KiB of
// bases (a file of reads gives thousands of records a unit, so that what a unit costs to pass
// between threads is spread over them), or one longer record.
struct MapUnit {
  struct Record {
    std::string name;
    std::size_t from, size;  // its bases in `bases`
    bool circular;
  };
  std::string bases;
  std::vector<Record> records;
  std::vector<MapNote> notes;  // told after the records' output
  // The output as the worker hands it over, taken by the writer in order.
  std::deque<std::string> chunks;
  bool done = false;   // every chunk is handed over
  bool begun = false;  // the writer has begun writing it
};

// Where the writer puts each unit's output, in the order the records were read.
class UnitOutput {
 public:
  virtual ~UnitOutput() = default;
  // Before the unit's first text: the TSV's header, once.
  virtual void Begin(const MapUnit& unit) = 0;
  virtual void Text(std::string_view text) = 0;
  // After its last text: its notes told. False when the run ends there with status 2.
  virtual bool End(const MapUnit& unit) = 0;
  // The output has failed (its reader gone): nothing more is read.
  virtual bool Failed() const = 0;
};

// Records mapped by several threads, their output in the order they were read, byte for byte as
// one thread writes it: the caller's thread reads and writes; each worker maps a unit at a time
// into a buffer of its own. Bounded: at most 3 units a thread in flight, at most kBasesInFlight
// of bases among them (or one unit, when it alone is longer), and at most kOutputHeld of output
// waiting for its turn (a worker whose unit is not next waits past it).
class MapPipeline {
 public:
  static constexpr std::size_t kUnitBases = std::size_t{256} << 20;
  static constexpr std::size_t kBasesInFlight = std::size_t{512} << 20;
  static constexpr std::size_t kOutputHeld = std::size_t{256} << 20;

  using MakeWork = std::function<std::unique_ptr<RecordWork>()>;
  MapPipeline(std::size_t threads, const MakeWork& makeWork, UnitOutput& output);
  ~MapPipeline();
  MapPipeline(const MapPipeline&) = delete;
  MapPipeline& operator=(const MapPipeline&) = delete;

  // A record to map (its bases copied). False when the run stops: the output failed, or a note
  // ended it.
  bool Add(const SequenceRecord& record, bool circular);
  // A note told after the records added before it.
  bool Tell(MapNote note);
  // Writes everything still in flight. False when the run ended with status 2 on a note.
  bool Finish();
  bool stopped() const { return stopped_; }
  bool ended() const { return ended_; }

 private:
  class UnitSink;
  bool Close();
  // Writes what the oldest unit has handed over, waiting for some when `wait`.
  void WriteOldest(bool wait);
  void Work(RecordWork& work);
  void Map(RecordWork& work, MapUnit& unit);
  // Hands a chunk of `unit`'s output over; waits while too much is held for units not next.
  // False once the run stops.
  bool HandOver(MapUnit& unit, std::string chunk);
  void Stop();

  UnitOutput& output_;
  const std::size_t most_;  // units in flight
  std::unique_ptr<MapUnit> open_ = std::make_unique<MapUnit>();
  std::mutex mutex_;
  std::condition_variable work_, written_, handed_;
  std::deque<std::unique_ptr<MapUnit>> inFlight_;  // oldest first
  std::deque<MapUnit*> waiting_;                   // not yet taken by a worker
  std::size_t basesInFlight_ = 0;
  std::size_t held_ = 0;  // output handed over, not yet written
  bool stopping_ = false;
  bool stopped_ = false;  // (the caller's thread) the output failed or the run ended
  bool ended_ = false;    // a note ended the run with status 2
  std::vector<std::unique_ptr<RecordWork>> works_;
  std::vector<std::thread> workers_;
};

}  // namespace enzsplit::enzcat
