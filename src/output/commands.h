// The output commands of the menus besides printing (output/printing.h):
// the web page tag of the notebook and the exports of graphs. Until they
// are built they report that they are not available yet (13134).
#pragma once

void DoCopyHTMLEmbedder();
// 'E' EPS, 'A' Illustrator-style EPS, 'P' a picture file.
void GenerateEPSPICT(char kind);
void DoGenerateVRML();
