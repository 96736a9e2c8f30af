#pragma once
// CSearchElementByParam: element and area searches by parameter.
//
// An element search is answered by the server: its hits are elements with
// their area paths. An area search is answered from the in-memory area tree
// when the caller allows it and the resources it needs are downloaded, and
// by the server otherwise.
//
// Each search has a synchronous form, which returns the result, and an
// asynchronous one, which runs the request on the object's worker thread and
// tells the observers when it has ended (states in
// SearchElementByParamObserver.h); the caller then fetches the result:
//
//   search.AddObserver(&observer);
//   search.SearchElementByParam(param);
//   ... UpdateSearchElementByParamState(state 0) ...
//   std::shared_ptr<CSearchElementResult> result;
//   search.GetElementPathList(result);
//
// One worker per object: a new asynchronous search (of either kind) first
// waits for the previous one, never cancels it; the destructor waits too.
// Callers on several threads may start searches on one object: they run one
// after the other. The raw result of the last asynchronous search of each
// kind is kept until the next; fetch it after the completion notice (a later
// search started meanwhile replaces it).
//
// An area search that cannot start its worker is told as a failed one
// (state 4), since its caller waits for that notice.

#include <memory>
#include <string>

#include "Download/WebServiceComm/CmsAreaList.h"
#include "Download/WebServiceComm/CmsSearchElementSession.h"
#include "Resource/Entity/Logical/ElementSearchStruct.h"
#include "Resource/Entity/Logical/SearchElementByParamObserver.h"
#include "WrenBase/Observer.h"

namespace Inventory {

struct SearchElementByParamData;

class CSearchElementByParam
    : public Wren::Base::CObserverableWrap<CSearchElementByParam, CSearchElementByParamObserver> {
public:
    CSearchElementByParam();
    virtual ~CSearchElementByParam();

    // ---- Element search ------------------------------------------------------
    // Starts an asynchronous element search; false for a null parameter.
    bool SearchElementByParam(const std::shared_ptr<CSearchElementParam>& param);
    // `out` becomes the result of the last asynchronous element search.
    void GetElementPathList(std::shared_ptr<CSearchElementResult>& out);
    // Searches on this thread; `out` becomes the result, its error code the
    // failure. False for a null parameter (`out` untouched) or a failure.
    bool SynSearchElementByParam(const std::shared_ptr<CSearchElementParam>& param,
                                 std::shared_ptr<CSearchElementResult>& out);

    // ---- Area search ---------------------------------------------------------
    // Answers from memory at once when it can (answeredLocally true, `out`
    // holds the areas); otherwise starts an asynchronous server search
    // (answeredLocally false). A null parameter does nothing.
    void SearchAreasList(const std::shared_ptr<CGetAreaParam>& param, bool& answeredLocally,
                         std::shared_ptr<CSearchAreaResult>& out);
    // `out` becomes the result of the last asynchronous area search.
    void GetAreasList(std::shared_ptr<CSearchAreaResult>& out);
    // Searches on this thread: from memory when it can (a remote site with
    // is_remote_local_resource set always asks the server), else from the
    // server. A null parameter does nothing.
    static void SynSearchAreasList(const std::shared_ptr<CGetAreaParam>& param,
                                   std::shared_ptr<CSearchAreaResult>& out);
    // True, with the areas in `out`, when memory answers the search: the
    // caller allows it (user_local_resource), and the site's areas and every
    // element type of the filter are downloaded for the area asked.
    static bool GetLocalAreasList(const GetAreaParam& param, std::shared_ptr<CSearchAreaResult>& out);

    // ---- Worker bodies and notification ----------------------------------------
    void DownloadEIT(SearchElementParam param);
    void GetAreasListEIT(GetAreaParam param);
    void NotifyObserversEIT(const CSearchElementByParamObserver::Param& param);

private:
    void QueueNotice(const SearchElementByParamObserverParam& record);

    const std::shared_ptr<SearchElementByParamData> m_data;
};

namespace details {

// The result of an element search, from its raw list.
void ElementPathListToResult(std::shared_ptr<CSearchElementResult>& out, const CmsElementPathList& list);
// The result of a server area search: new stand-alone areas, in no index and
// without children.
void AreaListToResult(std::shared_ptr<CSearchAreaResult>& out, const CmsAreaList& list);

}  // namespace details

namespace detailCustom {

// ASCII lower case; other bytes stay as they are.
char toLower(char c);
bool caseInsensitiveCompare(char a, char b);
// The position of the first occurrence of `pattern` in `text`, comparing
// without regard to ASCII case; std::string::npos when there is none. An
// empty pattern is found at 0.
std::string::size_type CaseInsensitiveFind(const std::string& text, const std::string& pattern);

}  // namespace detailCustom
}  // namespace Inventory
