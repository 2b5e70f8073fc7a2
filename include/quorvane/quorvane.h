// quorvane: ZX Spectrum BASIC listings as text, and the programs the
// Spectrum stores.  This header includes the library's public headers, one
// per job:
//
//   quorvane/message.h   the errors and warnings, their codes, printed()
//   quorvane/convert.h   a listing into a program, a raw image, a TAP or TZX
//   quorvane/check.h     a listing's lines as the Spectrum's editor takes them
//   quorvane/renumber.h  a listing renumbered, into labels mode and back
//   quorvane/list.h      a program on a tape, or an image, back to a listing
#pragma once

#include "quorvane/check.h"
#include "quorvane/convert.h"
#include "quorvane/list.h"
#include "quorvane/message.h"
#include "quorvane/renumber.h"
