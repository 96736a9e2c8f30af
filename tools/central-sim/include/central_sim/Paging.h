#pragma once
// Paged and versioned list answers, shared by every list endpoint.
//
// A list endpoint names its shape once:
//   const ListShapeStruct kAreas{"AreasRequest", "AreaList", "Area"};
// and answers with
//   WriteListPage(call, kAreas, records);
// which reads "/AreasRequest/PageIndex" (from 1) and "/AreasRequest/PageSize"
// and writes "/ResponseStatus/Data/AreaList/TotalNum" and the page's records
// as the array "/ResponseStatus/Data/AreaList/Area", each with its "Method".
// The page faults of the call (missing TotalNum, short page, duplicate ids,
// ignored page index, pages without end) are applied here, so every list
// endpoint has them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "central_sim/Model.h"
#include "central_sim/Router.h"

namespace CentralSim {

struct ListShapeStruct {
    std::string requestRoot;  // "AreasRequest": where PageIndex, PageSize and the version sit
    std::string listKey;      // "AreaList": the object under Data holding the list
    std::string itemKey;      // "Area": the array of records inside it
    bool withTotal = true;    // write "TotalNum" beside the array
    bool paged = true;        // false: the whole list, whatever the body says
};

struct PageStruct {
    int index = 1;  // from 1
    int size = 0;   // 0: the whole list
};

// PageIndex and PageSize under `requestRoot`. A missing or non-positive
// PageIndex is page 1; a missing or non-positive PageSize means the whole
// list (single-page callers send -1).
PageStruct ReadPage(const rapidjson::Value& body, const std::string& requestRoot);

// The "ClientResourceVersion" under `requestRoot` (or at the top level when
// `requestRoot` is empty); -1 (everything) when absent or not an integer.
int ReadClientVersion(const rapidjson::Value& body, const std::string& requestRoot);

// The PageIndex of a body whatever its root: at the top level or one level
// down; 1 when there is none. Used to match faults per page.
int DetectPageIndex(const rapidjson::Value& body);

// Adjusts one copied record before it goes out (drops keys the request did
// not ask for, adds computed ones).
using DecorateFn = std::function<void(rapidjson::Value& item, const RecordEntryStruct& entry, JsonAllocator& alloc)>;

// Writes the page of `records` that the request asks for, under `shape`.
void WriteListPage(CCall& call, const ListShapeStruct& shape, const std::vector<RecordEntryStruct>& records,
                   const DecorateFn& decorate = {});

// The records of `types` changed since the request's ClientResourceVersion
// (all of them for -1), merged in ascending (type, id) order.
std::vector<RecordEntryStruct> VersionedRecords(CCall& call, const ListShapeStruct& shape, const std::vector<int>& types);

// A complete versioned list endpoint: the records of `types` changed since
// the request's version, kept by `keep` when given, written as a page.
using KeepFn = std::function<bool(const RecordEntryStruct& entry)>;
void ServeVersionedList(CCall& call, const ListShapeStruct& shape, const std::vector<int>& types,
                        const KeepFn& keep = {}, const DecorateFn& decorate = {});

}  // namespace CentralSim
