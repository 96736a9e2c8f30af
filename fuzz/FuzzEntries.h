#pragma once
// The JSON entry points the fuzz targets feed: one row per parser of a
// web-service answer (and one for the JSON document itself).
//
// A row's `run` takes the fuzz input. Rows with `answersRequests` set send
// their request(s) through the real request functions, which the installed
// transport answers with the input, page after page, and apply whatever was
// parsed to the model through the same factory the download objects use.
// The model is emptied before every input (ResetModel), so that each input
// starts from a fresh one.

#include <functional>
#include <string>
#include <vector>

namespace InventoryFuzz {

struct FuzzEntryStruct {
    const char* name;
    bool answersRequests;  // false: `run` reads the input itself
    std::function<void(const std::string& input)> run;
};

const std::vector<FuzzEntryStruct>& Entries();
const FuzzEntryStruct* FindEntry(const std::string& name);

// Empties every store the rows apply to.
void ResetModel();

}  // namespace InventoryFuzz
