#pragma once

#include <string>

// The choices of an option as --help and the messages list them, each made
// from the table of the choices it lists.
namespace kestrune::choice_lists {

std::string PageSizeList();        // "512, 768 or 1024"
std::string PaperNameList();       // "a4 or letter"
std::string PictureFormatList();   // "jpeg or png"
std::string LabelsNameList();      // "en or ja"
std::string CharacterSetList();    // "hiragana, katakana, kanji, latin or @FILE"
std::string DifficultyList();      // "easy (20-30), medium (10-19) or hard (1-9)"
std::string DifficultyNameList();  // "easy, medium or hard"
std::string PairNameList();        // "nu-me, colon, i-one or ro-kiri"

}  // namespace kestrune::choice_lists
