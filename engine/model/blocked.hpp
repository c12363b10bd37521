// The blocked record layer: every binary file of the engine is a stream of items cut into 16-bit
// words and written in fixed-length unformatted records.
//
// File layout: the little-endian bytes of the items in call order, cut into blocks of 25600 bytes
// (256 for the plot recording); each block is one record framed by its 32-bit length before and
// after; the last block is zero-filled; no header, count or end marker. An item may straddle two
// records.
//
// Transfer: BlkFill, any number of movers, BlkFlush, on a unit that the caller opened. Mode 'I'
// reads, ')' writes; the same calls serve both directions. The status is 0 while all is well, -1 at
// the end of the file, otherwise the file layer's positive error number; once nonzero every mover
// and BlkFlush leave items, buffer and file untouched (only BlkFill sets it back to 0).
//
// Each open unit has a buffer of its own (up to kRecordBuffers transfers at a time), so a file that
// stays open across commands (the pathline recording) is not disturbed by transfers of other files.
//
// Index:
//   [SECTION] Limits
//   [SECTION] Record buffer
//   [SECTION] Movers
//   [SECTION] Plot recording buffer
#pragma once

#include <bit>
#include <cstdint>

namespace engine {

// [SECTION] Limits
inline constexpr std::int32_t kRecordWords = 12800;    // 16-bit words of a record (25600 bytes)
inline constexpr std::int32_t kPlotRecordWords = 128;  // 16-bit words of a plot-recording record
inline constexpr std::int32_t kRecordBuffers = 8;      // transfers that can be under way at once
inline constexpr char kReadMode = 'I';
inline constexpr char kWriteMode = ')';

static_assert(std::endian::native == std::endian::little, "the file formats are little-endian");

// [SECTION] Record buffer
// Begins a transfer on unit: status 0; in read mode the first record is read at once.
void BlkFill(char& mode, std::int32_t& unit, std::int32_t& status);
// Ends a transfer: in write mode, with status 0 and words moved, the last record zero-filled and
// written. Unread words are dropped in read mode.
void BlkFlush(char& mode, std::int32_t& unit, std::int32_t& status);
// Moves `words` 16-bit words between memory and the unit's buffer, exchanging full records with
// the file lazily (a full buffer goes out when the next word arrives, or at BlkFlush).
void BlkMoveWords(void* items, std::int64_t words, std::int32_t unit, char mode, std::int32_t& status);

// [SECTION] Movers
// n items of the width of T (16, 8, 4 or 2 bytes), each as sizeof(T)/2 words in address order. The
// entries of one width differ only in the type the caller hands over.
template <class T>
void BlkIoItems(T* items, std::int32_t n, std::int32_t unit, char mode, std::int32_t& status) {
  static_assert(sizeof(T) % 2 == 0 && sizeof(T) <= 16, "items are whole 16-bit words");
  if (n <= 0) return;
  BlkMoveWords(items, static_cast<std::int64_t>(n) * static_cast<std::int64_t>(sizeof(T) / 2), unit, mode, status);
}
template <class T>
void BlkIo16a(T* items, std::int32_t n, std::int32_t unit, char mode, std::int32_t& status) {
  static_assert(sizeof(T) == 16);
  BlkIoItems(items, n, unit, mode, status);
}
template <class T>
void BlkIo8a(T* items, std::int32_t n, std::int32_t unit, char mode, std::int32_t& status) {
  static_assert(sizeof(T) == 8);
  BlkIoItems(items, n, unit, mode, status);
}
template <class T>
void BlkIo4a(T* items, std::int32_t n, std::int32_t unit, char mode, std::int32_t& status) {
  static_assert(sizeof(T) == 4);
  BlkIoItems(items, n, unit, mode, status);
}
template <class T>
void BlkIo2a(T* items, std::int32_t n, std::int32_t unit, char mode, std::int32_t& status) {
  static_assert(sizeof(T) == 2);
  BlkIoItems(items, n, unit, mode, status);
}
// Also called BlkIo16b.
template <class T>
void BlkIo16b(T* items, std::int32_t n, std::int32_t unit, char mode, std::int32_t& status) {
  BlkIo16a(items, n, unit, mode, status);
}
// Also called BlkIo8b, BlkIo8c, BlkIo8d.
template <class T>
void BlkIo8b(T* items, std::int32_t n, std::int32_t unit, char mode, std::int32_t& status) {
  BlkIo8a(items, n, unit, mode, status);
}
// Also called BlkIo4b .. BlkIo4e and BlkIoInt.
template <class T>
void BlkIo4b(T* items, std::int32_t n, std::int32_t unit, char mode, std::int32_t& status) {
  BlkIo4a(items, n, unit, mode, status);
}
inline void BlkIoInt(std::int32_t* items, std::int32_t n, std::int32_t unit, char mode, std::int32_t& status) {
  BlkIo4a(items, n, unit, mode, status);
}
// One 16-bit word.
inline void BlkIoWord(std::int16_t& word, std::int32_t unit, char mode, std::int32_t& status) {
  BlkMoveWords(&word, 1, unit, mode, status);
}

// [SECTION] Plot recording buffer
// The same layer on a buffer of its own with 256-byte records (the plot recording file only).
// PlotBlkFill is also called PlotBlkFillA, PlotBlkFlush also PlotBlkFlushA.
void PlotBlkFill(char& mode, std::int32_t& unit, std::int32_t& status);
void PlotBlkFlush(char& mode, std::int32_t& unit, std::int32_t& status);
void PlotBlkMoveWords(void* items, std::int64_t words, std::int32_t unit, char mode, std::int32_t& status);
// n 4-byte items.
template <class T>
void PlotBlkIo4a(T* items, std::int32_t n, std::int32_t unit, char mode, std::int32_t& status) {
  static_assert(sizeof(T) == 4);
  if (n > 0) PlotBlkMoveWords(items, 2 * static_cast<std::int64_t>(n), unit, mode, status);
}
// Also called PlotBlkIo4b.
template <class T>
void PlotBlkIo4b(T* items, std::int32_t n, std::int32_t unit, char mode, std::int32_t& status) {
  PlotBlkIo4a(items, n, unit, mode, status);
}
// n 16-bit words (also called PlotBlkIo2b).
inline void PlotBlkIo2a(std::int16_t* words, std::int32_t n, std::int32_t unit, char mode, std::int32_t& status) {
  if (n > 0) PlotBlkMoveWords(words, n, unit, mode, status);
}
// One word (also called PlotBlkIoWordA).
inline void PlotBlkIoWord(std::int16_t& word, std::int32_t unit, char mode, std::int32_t& status) {
  PlotBlkMoveWords(&word, 1, unit, mode, status);
}
// One 4-byte item as two single-word moves, the lower-addressed half first (also called
// PlotBlkIoOneB).
template <class T>
void PlotBlkIoOneA(T& item, std::int32_t unit, char mode, std::int32_t& status) {
  static_assert(sizeof(T) == 4);
  auto* words = reinterpret_cast<std::int16_t*>(&item);
  PlotBlkMoveWords(words, 1, unit, mode, status);
  PlotBlkMoveWords(words + 1, 1, unit, mode, status);
}

}  // namespace engine
