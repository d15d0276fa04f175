// Silencing one compiler warning around one statement, where the warning is
// the compiler's known false alarm and not a fault of the code.
//
// g++ 12 at -O2 and -O3 warns inside the standard library's string and vector
// code once it is inlined into correct calls: -Wrestrict on a string built from a literal and
// a string ("[" + s + "]"), -Warray-bounds, -Wstringop-overread and
// -Wstringop-overflow on growing a vector of bytes or on sorting a few
// entries of an array, with sizes and indices near 2^63 that no call can
// reach. They are
// raised at the inlined library line, but g++ looks up the pragmas at each
// place the code was inlined into, so that a pragma around our statement
// silences exactly that warning there and nowhere else:
//
//     // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
//     SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
//     return "[" + escape(path) + "]";
//     SUITE_GCC_FALSE_ALARM_END
//
// clang raises none of these and does not know every one of g++'s warning
// names, so the pair is empty there.
#pragma once

#if defined(__GNUC__) && !defined(__clang__)
#define SUITE_GCC_PRAGMA(text) _Pragma(#text)
#define SUITE_GCC_FALSE_ALARM_BEGIN(warning) \
    _Pragma("GCC diagnostic push") SUITE_GCC_PRAGMA(GCC diagnostic ignored warning)
#define SUITE_GCC_FALSE_ALARM_END _Pragma("GCC diagnostic pop")
#else
#define SUITE_GCC_FALSE_ALARM_BEGIN(warning)
#define SUITE_GCC_FALSE_ALARM_END
#endif
