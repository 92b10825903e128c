#ifndef QUORVEL_VERSION_H
#define QUORVEL_VERSION_H
/* The program's version, for the version resources and the About box.
   Plain #define lines: the resource compiler reads this file too. */
#define QV_PRODUCT_NAME "Quorvel"
#define QV_VERSION_MAJOR 3
#define QV_VERSION_MINOR 31
#define QV_VERSION_TEXT "3.31"
#endif
