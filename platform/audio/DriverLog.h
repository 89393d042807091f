#pragma once

namespace tr {

// The sound libraries write their own diagnostics to standard error (ALSA's "cannot find card",
// OpenAL Soft's backend probing). These send them to the engine log as Detail lines instead: kept
// in the log file, off the terminal, where the player sees one line of ours.
//
// RouteDriverLogs sets ALSA's error handler (once per process). OpenAL Soft 1.19 has no log
// callback and writes to standard error, unbuffered; a DriverLogCapture held around the calls that
// open the device (where its backends report what they could not open) takes what is written to
// standard error meanwhile and logs it. A user's own ALSOFT_LOGFILE is left alone.
void RouteDriverLogs();

class DriverLogCapture {
 public:
  DriverLogCapture();
  ~DriverLogCapture();  // restores standard error and logs what was caught
  DriverLogCapture(const DriverLogCapture&) = delete;
  DriverLogCapture& operator=(const DriverLogCapture&) = delete;

 private:
  int savedStderr = -1;
  int captured = -1;
};

}  // namespace tr
