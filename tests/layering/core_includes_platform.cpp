// The acquisition core may not see the serial port.
#include "acquisition/frame_cutter.h"
#include "platform/serial/ms_comm.h"
