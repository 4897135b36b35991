// The output commands of the menus: page set-up, printing a notebook, the
// web page tag of the notebook, and the exports of graphs. Until output is
// built they report that they are not available yet (13134).
#pragma once

void DoPageSetup();
class Notebook;
void PrintNotebook(Notebook* notebook);
void DoCopyHTMLEmbedder();
// 'E' EPS, 'A' Illustrator-style EPS, 'P' a picture file.
void GenerateEPSPICT(char kind);
void DoGenerateVRML();
