// The analysis's worked example, shared by the tests of every layer that runs
// it: the domain, dalk-batch and the windows.
#pragma once

// Property V at x = 0, 10 and 30 on the line y = 0, so the three pairs lie
// 10, 20 and 30 m apart.
inline constexpr char kWorkedExample[] =
    "X Y V\n"
    "0 0 1\n"
    "10 0 3\n"
    "30 0 7\n";

// Its result file with an interval and band width of 10 m and a maximum
// distance of 40 m.
inline constexpr char kWorkedExampleResult[] =
    "Dis\tDensity\tV\tREL_Dis\tREL_V\t\n"
    "     0\t0\t0.00000000\t0.00000000\t0.00000000\t\n"
    "    10\t1\t2.00000000\t0.16666667\t0.21428571\t\n"
    "    20\t1\t8.00000000\t0.16666667\t0.85714286\t\n"
    "    30\t1\t18.00000000\t0.16666667\t1.92857143\t\n"
    "    40\t0\t0.00000000\t0.00000000\t0.00000000\t\n";
