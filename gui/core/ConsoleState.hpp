// What the layer value cache needs of the engine console: whether the engine is running a command
// (its busy flag), and showing the command prompt after the active layer changed.
#pragma once

namespace aem {

class EngineBusy {
 public:
  virtual ~EngineBusy() = default;
  // True while an engine run is open (also while the engine waits for a typed line).
  virtual bool InsideEngine() const = 0;
};

class CommandPrompt {
 public:
  virtual ~CommandPrompt() = default;
  virtual void DisplayCommandPrompt() = 0;
};

}  // namespace aem
