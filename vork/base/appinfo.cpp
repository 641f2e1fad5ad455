// Storage of the application identity strings.
#include "vork/base/appinfo.h"

namespace vork {

String appVersion;
String appName;
String appTitle;
String appVendor;
String appProduct;

String companyFolderName(L"Qor");
String productFolderName(L"Trelliq");

} // namespace vork
