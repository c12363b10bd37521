// The blocked record layer (see blocked.hpp).
#include "engine/model/blocked.hpp"

#include <algorithm>
#include <cstring>

#include "engine/shell/fileunits.hpp"

namespace engine {

namespace {

// One transfer's buffer: the unit it serves, the words and the fill index (in write mode the words
// placed since the buffer was last emptied, in read mode the words already taken).
template <std::int32_t Words>
struct RecordBufferData {
  std::int32_t unit = 0;  // 0: free
  std::int32_t fill = 0;
  std::uint64_t lastFill = 0;  // order of the BlkFill that took the buffer
  std::uint16_t words[Words];
};

// Live for the process; a buffer is taken by BlkFill and given back by BlkFlush; FillCount orders
// the BlkFill calls. Engine's thread only.
RecordBufferData<kRecordWords> RecordBuffer[kRecordBuffers];
RecordBufferData<kPlotRecordWords> PlotRecordBuffer;
std::uint64_t FillCount = 0;

constexpr std::size_t kWordBytes = 2;

// Reads the next record into the buffer: 0, -1 at the end of the file, or a positive error.
template <std::int32_t Words>
std::int32_t ReadRecord(RecordBufferData<Words>& b) {
  std::size_t got = 0;
  return ReadUnformattedRecord(b.unit, b.words, Words * kWordBytes, got);
}

template <std::int32_t Words>
std::int32_t WriteRecord(RecordBufferData<Words>& b) {
  return WriteUnformattedRecord(b.unit, b.words, Words * kWordBytes);
}

// The buffer of a transfer under way on unit; nullptr when none.
RecordBufferData<kRecordWords>* BufferOf(std::int32_t unit) {
  for (auto& b : RecordBuffer) {
    if (b.unit == unit && unit != 0) return &b;
  }
  return nullptr;
}

// A buffer for a new transfer on unit: its own, a free one, or the one taken longest ago.
RecordBufferData<kRecordWords>& TakeBuffer(std::int32_t unit) {
  if (auto* own = BufferOf(unit)) return *own;
  for (auto& b : RecordBuffer) {
    if (b.unit == 0) return b;
  }
  return *std::min_element(std::begin(RecordBuffer), std::end(RecordBuffer),
                           [](const auto& a, const auto& c) { return a.lastFill < c.lastFill; });
}

template <std::int32_t Words>
void Fill(RecordBufferData<Words>& b, char mode, std::int32_t unit, std::int32_t& status) {
  b.unit = unit;
  b.fill = 0;
  b.lastFill = ++FillCount;
  status = 0;
  if (mode == kReadMode) status = ReadRecord(b);
}

template <std::int32_t Words>
void Flush(RecordBufferData<Words>& b, char mode, std::int32_t& status) {
  if (mode != kReadMode && status == 0 && b.fill > 0) {
    std::fill(b.words + b.fill, b.words + Words, std::uint16_t{0});
    status = WriteRecord(b);
  }
  b.fill = 0;
}

template <std::int32_t Words>
void Move(RecordBufferData<Words>& b, void* items, std::int64_t words, char mode, std::int32_t& status) {
  auto* p = static_cast<unsigned char*>(items);
  while (words > 0 && status == 0) {
    if (b.fill == Words) {
      status = mode == kReadMode ? ReadRecord(b) : WriteRecord(b);
      b.fill = 0;
      if (status != 0) return;
    }
    const std::int64_t chunk = std::min<std::int64_t>(words, Words - b.fill);
    const std::size_t bytes = static_cast<std::size_t>(chunk) * kWordBytes;
    if (mode == kReadMode) {
      std::memcpy(p, b.words + b.fill, bytes);
    } else {
      std::memcpy(b.words + b.fill, p, bytes);
    }
    b.fill += static_cast<std::int32_t>(chunk);
    p += bytes;
    words -= chunk;
  }
}

}  // namespace

// [SECTION] Record buffer
void BlkFill(char& mode, std::int32_t& unit, std::int32_t& status) { Fill(TakeBuffer(unit), mode, unit, status); }

void BlkFlush(char& mode, std::int32_t& unit, std::int32_t& status) {
  auto* b = BufferOf(unit);
  if (b == nullptr) return;
  Flush(*b, mode, status);
  b->unit = 0;
}

void BlkMoveWords(void* items, std::int64_t words, std::int32_t unit, char mode, std::int32_t& status) {
  if (status != 0 || words <= 0) return;
  auto* b = BufferOf(unit);
  if (b == nullptr) {
    status = kUnitNotOpen;  // no transfer was begun on the unit
    return;
  }
  Move(*b, items, words, mode, status);
}

// [SECTION] Plot recording buffer
void PlotBlkFill(char& mode, std::int32_t& unit, std::int32_t& status) { Fill(PlotRecordBuffer, mode, unit, status); }

void PlotBlkFlush(char& mode, std::int32_t& unit, std::int32_t& status) {
  if (PlotRecordBuffer.unit != unit || unit == 0) return;
  Flush(PlotRecordBuffer, mode, status);
  PlotRecordBuffer.unit = 0;
}

void PlotBlkMoveWords(void* items, std::int64_t words, std::int32_t unit, char mode, std::int32_t& status) {
  if (status != 0 || words <= 0) return;
  if (PlotRecordBuffer.unit != unit || unit == 0) {
    status = kUnitNotOpen;
    return;
  }
  Move(PlotRecordBuffer, items, words, mode, status);
}

}  // namespace engine
