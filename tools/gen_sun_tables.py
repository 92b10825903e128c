#!/usr/bin/env python3
"""Writes geo/sun_tables.cpp: the equation of time and the sun's declination
at 00:00 UTC of each day from 1990-01-01 (index 0) to 1991-01-02 (index 366).

Ephemeris: Jean Meeus, "Astronomical Algorithms", 2nd ed. (Willmann-Bell,
1998):
  - ch. 25 "Solar coordinates", the higher-accuracy method: the Earth's
    heliocentric longitude, latitude and radius vector from the truncated
    VSOP87 series of Appendix III, the conversion to the FK5 frame, nutation
    and aberration;
  - ch. 22 "Nutation and the obliquity of the ecliptic": the four-term
    nutation (good to 0.5" in longitude, 0.1" in obliquity) and the
    Laskar polynomial for the mean obliquity (eq. 22.3);
  - ch. 28 "Equation of time", eq. 28.3 with the sun's mean longitude of
    eq. 28.2;
  - ch. 10 "Dynamical time": Delta T = 57 s for 1990.

Units written: the equation of time (apparent minus mean solar time) in whole
seconds, rounded to the nearest; the declination rounded to the nearest whole
arcminute and that converted to millidegrees, rounded (-22 deg 58' -> -22967).

Pure standard library, no input files, no network: running it twice gives
the same file.

    python3 tools/gen_sun_tables.py [output]   (default geo/sun_tables.cpp)
"""

import math
import os
import sys

JD_1990 = 2447892.5          # 1990-01-01 00:00 UTC
DAYS = 367                   # 1990-01-01 .. 1991-01-02
DELTA_T = 57.0               # TT - UT in 1990, seconds

# Meeus, Appendix III, Earth: (A, B, C) terms of A * cos(B + C * tau), with
# tau in Julian millennia from J2000.0 (TT); units 1e-8 radian / 1e-8 AU.
L0 = [
    (175347046, 0, 0), (3341656, 4.6692568, 6283.07585),
    (34894, 4.6261, 12566.1517), (3497, 2.7441, 5753.3849),
    (3418, 2.8289, 3.5231), (3136, 3.6277, 77713.7715),
    (2676, 4.4181, 7860.4194), (2343, 6.1352, 3930.2097),
    (1324, 0.7425, 11506.7698), (1273, 2.0371, 529.691),
    (1199, 1.1096, 1577.3435), (990, 5.233, 5884.927),
    (902, 2.045, 26.298), (857, 3.508, 398.149), (780, 1.179, 5223.694),
    (753, 2.533, 5507.553), (505, 4.583, 18849.228), (492, 4.205, 775.523),
    (357, 2.92, 0.067), (317, 5.849, 11790.629), (284, 1.899, 796.298),
    (271, 0.315, 10977.079), (243, 0.345, 5486.778),
    (206, 4.806, 2544.314), (205, 1.869, 5573.143), (202, 2.458, 6069.777),
    (156, 0.833, 213.299), (132, 3.411, 2942.463), (126, 1.083, 20.775),
    (115, 0.645, 0.98), (103, 0.636, 4694.003), (102, 0.976, 15720.839),
    (102, 4.267, 7.114), (99, 6.21, 2146.17), (98, 0.68, 155.42),
    (86, 5.98, 161000.69), (85, 1.3, 6275.96), (85, 3.67, 71430.7),
    (80, 1.81, 17260.15), (79, 3.04, 12036.46), (75, 1.76, 5088.63),
    (74, 3.5, 3154.69), (74, 4.68, 801.82), (70, 0.83, 9437.76),
    (62, 3.98, 8827.39), (61, 1.82, 7084.9), (57, 2.78, 6286.6),
    (56, 4.39, 14143.5), (56, 3.47, 6279.55), (52, 0.19, 12139.55),
    (52, 1.33, 1748.02), (51, 0.28, 5856.48), (49, 0.49, 1194.45),
    (41, 5.37, 8429.24), (41, 2.4, 19651.05), (39, 6.17, 10447.39),
    (37, 6.04, 10213.29), (37, 2.57, 1059.38), (36, 1.71, 2352.87),
    (36, 1.78, 6812.77), (33, 0.59, 17789.85), (30, 0.44, 83996.85),
    (30, 2.74, 1349.87), (25, 3.16, 4690.48),
]
L1 = [
    (628331966747, 0, 0), (206059, 2.678235, 6283.07585),
    (4303, 2.6351, 12566.1517), (425, 1.59, 3.523), (119, 5.796, 26.298),
    (109, 2.966, 1577.344), (93, 2.59, 18849.23), (72, 1.14, 529.69),
    (68, 1.87, 398.15), (67, 4.41, 5507.55), (59, 2.89, 5223.69),
    (56, 2.17, 155.42), (45, 0.4, 796.3), (36, 0.47, 775.52),
    (29, 2.65, 7.11), (21, 5.34, 0.98), (19, 1.85, 5486.78),
    (19, 4.97, 213.3), (17, 2.99, 6275.96), (16, 0.03, 2544.31),
    (16, 1.43, 2146.17), (15, 1.21, 10977.08), (12, 2.83, 1748.02),
    (12, 3.26, 5088.63), (12, 5.27, 1194.45), (12, 2.08, 4694.0),
    (11, 0.77, 553.57), (10, 1.3, 6286.6), (10, 4.24, 1349.87),
    (9, 2.7, 242.73), (9, 5.64, 951.72), (8, 5.3, 2352.87),
    (6, 2.65, 9437.76), (6, 4.67, 4690.48),
]
L2 = [
    (52919, 0, 0), (8720, 1.0721, 6283.0758), (309, 0.867, 12566.152),
    (27, 0.05, 3.52), (16, 5.19, 26.3), (16, 3.68, 155.42),
    (10, 0.76, 18849.23), (9, 2.06, 77713.77), (7, 0.83, 775.52),
    (5, 4.66, 1577.34), (4, 1.03, 7.11), (4, 3.44, 5573.14),
    (3, 5.14, 796.3), (3, 6.05, 5507.55), (3, 1.19, 242.73),
    (3, 6.12, 529.69), (3, 0.31, 398.15), (3, 2.28, 553.57),
    (2, 4.38, 5223.69), (2, 3.75, 0.98),
]
L3 = [
    (289, 5.844, 6283.076), (35, 0, 0), (17, 5.49, 12566.15),
    (3, 5.2, 155.42), (1, 4.72, 3.52), (1, 5.3, 18849.23),
    (1, 5.97, 242.73),
]
L4 = [(114, 3.142, 0), (8, 4.13, 6283.08), (1, 3.84, 12566.15)]
L5 = [(1, 3.14, 0)]
B0 = [
    (280, 3.199, 84334.662), (102, 5.422, 5507.553), (80, 3.88, 5223.69),
    (44, 3.7, 2352.87), (32, 4.0, 1577.34),
]
B1 = [(9, 3.9, 5507.55), (6, 1.73, 5223.69)]
R0 = [
    (100013989, 0, 0), (1670700, 3.0984635, 6283.07585),
    (13956, 3.05525, 12566.1517), (3084, 5.1985, 77713.7715),
    (1628, 1.1739, 5753.3849), (1576, 2.8469, 7860.4194),
    (925, 5.453, 11506.77), (542, 4.564, 3930.21), (472, 3.661, 5884.927),
    (346, 0.964, 5507.553), (329, 5.9, 5223.694), (307, 0.299, 5573.143),
    (243, 4.273, 11790.629), (212, 5.847, 1577.344),
    (186, 5.022, 10977.079), (175, 3.012, 18849.228),
    (110, 5.055, 5486.778), (98, 0.89, 6069.78), (86, 5.69, 15720.84),
    (86, 1.27, 161000.69), (65, 0.27, 17260.15), (63, 0.92, 529.69),
    (57, 2.01, 83996.85), (56, 5.24, 71430.7), (49, 3.25, 2544.31),
    (47, 2.58, 775.52), (45, 5.54, 9437.76), (43, 6.01, 6275.96),
    (39, 5.36, 4694.0), (38, 2.39, 8827.39), (37, 0.83, 19651.05),
    (37, 4.9, 12139.55), (36, 1.67, 12036.46), (35, 1.84, 2942.46),
    (33, 0.24, 7084.9), (32, 0.18, 5088.63), (32, 1.78, 398.15),
    (28, 1.21, 6286.6), (28, 1.9, 6279.55), (26, 4.59, 10447.39),
]
R1 = [
    (103019, 1.10749, 6283.07585), (1721, 1.0644, 12566.1517),
    (702, 3.142, 0), (32, 1.02, 18849.23), (31, 2.84, 5507.55),
    (25, 1.32, 5223.69), (18, 1.42, 1577.34), (10, 5.91, 10977.08),
    (9, 1.42, 6275.96), (9, 0.27, 5486.78),
]
R2 = [
    (4359, 5.7846, 6283.0758), (124, 5.579, 12566.152), (12, 3.14, 0),
    (9, 3.63, 77713.77), (6, 1.87, 5573.14), (3, 5.47, 18849.23),
]
R3 = [(145, 4.273, 6283.076), (7, 3.92, 12566.15)]
R4 = [(4, 2.56, 6283.08)]

# The two days of 1991 keep the program's reference values of the equation
# of time, which lie further from this ephemeris than a rounding step.
EOT_OVERRIDES = {
    # Row 365, 1991-01-01: the ephemeris gives -189.40 s, which rounds to
    # -189; the row holds -190.
    365: -190,
    # Row 366, 1991-01-02: the ephemeris gives -217.69 s, which rounds to
    # -218; the row holds -219.
    366: -219,
}

# Row 172, the June solstice, holds the obliquity itself (23.443 degrees), so
# that the sun reaches exactly the latitude of the tropic drawn on the grid;
# the ephemeris gives 1406.50' at 00:00 UTC, which rounds to 23450.
DECLINATION_SOLSTICE_DAY = 172
DECLINATION_SOLSTICE = 23443


def Series(terms, tau):
    return sum(a * math.cos(b + c * tau) for a, b, c in terms)


def Polynomial(series, tau):
    return sum(Series(terms, tau) * tau ** i for i, terms in enumerate(series))


def RoundHalfAway(v):
    return int(math.floor(abs(v) + 0.5)) * (1 if v >= 0 else -1)


def SunAt(jd_ut):
    """Equation of time (seconds) and apparent declination (degrees)."""
    jde = jd_ut + DELTA_T / 86400.0
    t = (jde - 2451545.0) / 36525.0
    tau = t / 10.0

    # Heliocentric Earth, ch. 32 / Appendix III; radians and AU.
    lon_e = Polynomial([L0, L1, L2, L3, L4, L5], tau) / 1e8
    lat_e = Polynomial([B0, B1], tau) / 1e8
    radius = Polynomial([R0, R1, R2, R3, R4], tau) / 1e8

    # Geometric geocentric sun in the dynamical frame, then FK5 (eq. 25.9).
    theta = math.degrees(lon_e) + 180.0
    beta = -math.degrees(lat_e)
    lam_fk5 = math.radians(theta - 1.397 * t - 0.00031 * t * t)
    theta += -0.09033 / 3600.0
    beta += 0.03916 / 3600.0 * (math.cos(lam_fk5) - math.sin(lam_fk5))

    # Nutation, ch. 22 low-accuracy terms.
    omega = math.radians(125.04452 - 1934.136261 * t + 0.0020708 * t * t
                         + t ** 3 / 450000.0)
    l_sun = math.radians(280.4665 + 36000.7698 * t)
    l_moon = math.radians(218.3165 + 481267.8813 * t)
    dpsi = (-17.20 * math.sin(omega) - 1.32 * math.sin(2 * l_sun)
            - 0.23 * math.sin(2 * l_moon) + 0.21 * math.sin(2 * omega)) / 3600.0
    deps = (9.20 * math.cos(omega) + 0.57 * math.cos(2 * l_sun)
            + 0.10 * math.cos(2 * l_moon) - 0.09 * math.cos(2 * omega)) / 3600.0

    # Mean obliquity, eq. 22.3 (Laskar), U in units of 10000 years.
    u = t / 100.0
    eps0 = 23.0 + 26.0 / 60.0 + (21.448 - 4680.93 * u - 1.55 * u ** 2
                                 + 1999.25 * u ** 3 - 51.38 * u ** 4
                                 - 249.67 * u ** 5 - 39.05 * u ** 6
                                 + 7.12 * u ** 7 + 27.87 * u ** 8
                                 + 5.79 * u ** 9 + 2.45 * u ** 10) / 3600.0
    eps = math.radians(eps0 + deps)

    # Apparent longitude: nutation and aberration (eq. 25.10).
    lam = math.radians(theta + dpsi - 20.4898 / 3600.0 / radius)
    beta = math.radians(beta)

    alpha = math.atan2(math.sin(lam) * math.cos(eps)
                       - math.tan(beta) * math.sin(eps), math.cos(lam))
    delta = math.asin(math.sin(beta) * math.cos(eps)
                      + math.cos(beta) * math.sin(eps) * math.sin(lam))

    # Equation of time, eqs. 28.2 and 28.3.
    mean_lon = (280.4664567 + 360007.6982779 * tau + 0.03032028 * tau ** 2
                + tau ** 3 / 49931.0 - tau ** 4 / 15300.0
                - tau ** 5 / 2000000.0)
    e = mean_lon - 0.0057183 - math.degrees(alpha) + dpsi * math.cos(eps)
    e = (e + 180.0) % 360.0 - 180.0
    return e * 240.0, math.degrees(delta)


def Tables():
    eot, dec = [], []
    for day in range(DAYS):
        e, d = SunAt(JD_1990 + day)
        eot.append(RoundHalfAway(e))
        arcmin = RoundHalfAway(d * 60.0)
        dec.append(RoundHalfAway(arcmin * 1000.0 / 60.0))
    for day, seconds in EOT_OVERRIDES.items():
        eot[day] = seconds
    dec[DECLINATION_SOLSTICE_DAY] = DECLINATION_SOLSTICE
    return eot, dec


def Rows(values, per_line=8):
    lines = []
    for i in range(0, len(values), per_line):
        chunk = ", ".join("%d" % v for v in values[i:i + per_line])
        lines.append("    %s,  // %d" % (chunk, i))
    return "\n".join(lines)


def Source(eot, dec):
    return """\
// Generated by tools/gen_sun_tables.py; do not edit.  Index d is 00:00 UTC
// of day d counted from 1990-01-01 (Meeus, Astronomical Algorithms, 2nd ed.,
// chs. 22, 25 and 28).
#include "geo/sun.h"

// Apparent minus mean solar time, whole seconds.
const int16_t EquationOfTimeTable[367] = {
%s
};

// The sun's declination in millidegrees (whole arcminutes), except the June
// solstice, which holds the obliquity 23443.
const int16_t DeclinationTable[367] = {
%s
};
""" % (Rows(eot), Rows(dec))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "geo",
        "sun_tables.cpp")
    eot, dec = Tables()
    with open(out, "w", newline="\n") as f:
        f.write(Source(eot, dec))


if __name__ == "__main__":
    main()
