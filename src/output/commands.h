// The output commands of the menus besides printing (output/printing.h):
// the web page tag of the notebook and the exports of graphs. The exports
// of graphs are not built yet and report that they are not available
// (13134).
#pragma once

// Puts the embedding tag of the active notebook's file on the clipboard as
// text, after telling (message 13333) when the file's name does not end in
// ".vkp"; without an active notebook view nothing happens.
void DoCopyHTMLEmbedder();
// 'E' EPS, 'A' Illustrator-style EPS, 'P' a picture file.
void GenerateEPSPICT(char kind);
void DoGenerateVRML();
