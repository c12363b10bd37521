// Complex potential and complex discharge of one layer at a point: the sum of every element
// family's term, in a fixed order and precision, by the direct branch or the superblock boxes.
// The point queries are declared in engine/model/field.hpp, where the families see them; this
// header adds the count of evaluations.
#pragma once

#include <cstdint>

#include "engine/model/field.hpp"
#include "engine/shell/core.hpp"

namespace engine {

// Counts of the field evaluation.
struct FieldCountsData {
  std::int64_t evaluations = 0;  // potential evaluations since start, read through EvaluationCount
};
// Evaluation cache of field/superposition.cpp: written while the field is evaluated, by the
// engine's thread only (workers count through EvaluationCountScope); lives for the process, never
// reset.
extern FieldCountsData FieldCounts;

// While it lives, the potential evaluations of the constructing thread count into `count` instead
// of FieldCounts.evaluations (a worker thread of a multi-point evaluation; its owner adds the count
// after the worker ends). One scope per thread at a time.
class EvaluationCountScope {
 public:
  explicit EvaluationCountScope(std::int64_t& count);
  ~EvaluationCountScope();
  EvaluationCountScope(const EvaluationCountScope&) = delete;
  EvaluationCountScope& operator=(const EvaluationCountScope&) = delete;
};

}  // namespace engine
