// Printing of the list the list view shows: a title band, the grey column
// headings, 34 lines per page and a footer, in landscape by default.
#pragma once

class QPrinter;
class QWidget;

namespace trevlo {

class CTrevloInventoryManagerDoc;
class CTrevloInventoryManagerListView;

enum class PrintAction { Setup, Print, Direct, Preview };

// Runs the printing command (57606 to 57609) over parent.
void RunPrintCommand(PrintAction action, CTrevloInventoryManagerDoc& document,
                     CTrevloInventoryManagerListView& list, QPrinter& printer, QWidget* parent);

}  // namespace trevlo
