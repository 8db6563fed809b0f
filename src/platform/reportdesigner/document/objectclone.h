#pragma once
// Deep copies of report objects. The engine's objects belong to one report and cannot be moved
// between reports or parents; the designer copies them instead (clipboard, duplicate, z-order,
// moving a view to another band).

#include "platform/report/model/reportobject.h"

#include <memory>

namespace report {
class Report;
}

namespace reportdesigner {

// A copy of the object and its children with every property, names included.
std::unique_ptr<report::ReportObject> cloneObject(const report::ReportObject& source);

// Gives the object and its children names that are free in the report (an object keeps its name
// when it is free). Call before adding the object to the report.
void makeNamesUnique(report::ReportObject& object, const report::Report& report);

// The name stem used for new objects of a kind ("Memo", "Band", ...).
QString nameStem(const report::ReportObject& object);

} // namespace reportdesigner
