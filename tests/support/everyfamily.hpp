// One model with an element of every family whose field the threads evaluate: two layers in uniform
// flow with a zone and its doublets, reference points, a pond, aquitard data points, wells and line
// sinks of each kind, area elements of every kind, double-root elements of every kind, head and
// resistance curvilinear strings, a wall with curved tips and a one-segment leaky wall (a double
// tip), given and resistance varels, well area elements between the
// layers and superblocks over the area elements; solved. Variable density is left out: its layers
// are evaluated on one thread.
#pragma once

#include <complex>
#include <string>
#include <vector>

namespace testing_support {

inline std::vector<std::string> EveryFamilyModel() {
  return {
      // Two layers in uniform flow, a zone with its doublets, reference points.
      "AQUI", "PERM 10", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1", "POLY",
      "INPUT SQ", "-600 400", "-500 400", "-500 500", "-600 500", "RETU", "PERM -550 450 30", "POLY", "INPUT WA",
      "1700 1800", "2400 1750", "2350 2300", "1750 2350", "RETU", "RETU",
      "GIVE", "UNIF 1 0", "POND", "600 -400 10 0.01", "RETU",
      "REFE", "LAYE 1", "1000 0 50", "LAYE 2", "1000 0 48", "RETU",
      // Aquitard data points.
      "ATAR", "POLY", "INPUT AREA", "-800 -800", "800 -800", "800 800", "-800 800", "RETU", "RRES",
      "0 0 100 [mid]", "50 0 300", "FHEA", "0 0 5", "RETU",
      // Wells and line sinks of each kind.
      "WELL", "LAYE 1", "GIVE", "500 500 100 0.2 [east]", "HEAD", "520 420 45 0.3", "MULT 2", "400 600 80 0.3", "RETU",
      "LINE", "HEAD", "-500 -100 -500 100 48 [river]", "GIVE", "-600 -100 -600 100 0.5", "RESI",
      "-700 -100 -700 100 50 2 3", "RETU",
      // Area elements of every kind.
      "AREL", "LAYE 1", "GIVE", "10 10 30 10 30 25 10 25 0.0005 [rain]", "RESI", "50 50 70 52 68 66 52 64 10 49",
      "MRES", "60 10 80 10 80 30 60 30 20 5 49.5 49 50", "BOTT", "LEAK", "5 80 25 80 25 95 5 95 100 [seep]",
      "RETU",
      // Double-root elements of every kind.
      "DROO", "CONT 3", "POLE 0 1", "CRAC", "-400 -300 -380 -300 500 0.5 0.25", "CANA", "-350 -310 -350 -290 43",
      "LEAK", "-300 -310 -300 -290 50 0.4 0.35", "DRAI", "-250 -310 -250 -290", "CONT 5", "POLE 2 1", "IMPE",
      "-200 -310 -200 -290 [wall]", "RETU",
      // Geometry strings carrying a head and a resistance curvilinear string.
      "STRING", "INPU LINE", "CU", "0 300", "10 300", "20 300", "RETURN", "INPU DITCH", "CU", "-1000 -300",
      "-975 -295", "-950 -300", "RETURN", "INPU WALL", "CU", "200 150", "205 152", "210 150", "CU", "220 150",
      "230 150", "CU", "235 148", "240 150", "RETURN", "INPU SLIT", "CU", "200 180", "210 184", "220 180", "RETURN",
      "RETU",
      "CURE", "STRI LINE", "HEAD", "BOUN", "5 300 49 1", "15 300 48.5 1", "RET", "STRI DITCH", "RESI", "BOUN",
      "-1000 -300 2 49 2", "-950 -300 2 48.5 2", "RET", "STRI WALL", "IMPE", "BOUN", "200 150 1", "RET",
      "STRI SLIT", "LEAK", "BOUN", "200 180 5 1 0.2", "RET", "RETU",
      // Polygons carrying given and resistance varels.
      "POLY", "INPUT /SQ", "1000 -500", "1010 -500", "1010 -490", "1000 -490", "INPUT /TRI", "1020 -500",
      "1030 -500", "1025 -490", "RETU",
      "VARE", "GIVE POLY", "/SQ 1002 -498 0.001", "/SQ 1003 -497 0.001", "/TRI 1025 -497 0.002",
      "/TRI 1026 -497 0.002", "/SQ 1004 -496 0.001", "/SQ 1005 -495 0.001", "RESI POLY", "/TRI 1024 -498 100 49",
      "RETU",
      // A well in layer 2 as well area elements on the boundary between the layers.
      "WELL", "LAYE 2", "GIVE", "2020 2010 1000 0.3", "RETU", "WARE", "LAYE 2", "POLY WA", "WELL",
      "2020 2010 1000 0.3", "RESI 1000", "BOUN 2", "RETU", "RETU",
      // Superblocks over the area elements.
      "SUPE", "BWIN 0 0 100 100", "XBOX 5", "RETU", "SOLV"};
}

// Places at or beside an element of each family (vertices, ends and sides included), where the
// evaluation takes its special branches.
inline std::vector<std::complex<double>> EveryFamilyPlaces() {
  return {{3, 4},        {40, 60},      {-390, -290},  {10, 310},    {480, 480},    {-550, 0},
          {-550, 450},   {200, -200},   {2100, 2000},  {500, 500},   {520, 420},    {400, 600},
          {-500, 0},     {-600, 0},     {-700, 0},     {20, 17},     {60, 58},      {70, 20},
          {15, 87},      {-390, -300},  {-350, -300},  {-300, -300}, {-250, -300},  {-200, -300},
          {5, 300},      {15, 300},     {-975, -295},  {-960, -298}, {1000, -500},  {1005, -500},
          {1005, -495},  {1025, -490},  {1025, -497},  {1024, -498}, {2020, 2010},  {1750, 2350},
          {2000, 1775},  {0, 0},        {100, 100},    {50, 0},      {-600, 400},   {600, -400},
          {-800, -800},  {0, -800},     {1000, 0},     {-1000, -300}, {200, 150},    {240, 150},
          {210, 150.5},  {199.8, 150},  {200, 180},    {220, 180},    {210, 182},    {220.3, 180.1}};
}

}  // namespace testing_support
