#pragma once
// The class reference of each input-data class that keys the parser factory,
// for tables that name input-data classes (the routes). Naming
// InputDataClassRef<C> costs a table nothing to compile: each reference is
// made once, in the parser factory's unit, where the classes are complete,
// and a class that is not a key of the factory does not link.

#include "web_model/input_data/web_method_input_data.h"

namespace kavet {

template <class TInputData>
const TWebMethodBaseInputDataClass& InputDataClassRef();

}  // namespace kavet
