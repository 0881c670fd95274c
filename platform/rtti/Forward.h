/*
 * Lets headers name the metadata types without including their definitions.
 */
#pragma once

namespace plat {

class TObject;
class TClassInfo;
class TTypeInfo;
class TPropInfo;
struct TMethod;
struct TMethodInfo;

} // namespace plat
