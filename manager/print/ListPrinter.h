// Printing of the list the list view shows: a title band, the grey column
// headings, 34 lines per page and a footer, in landscape by default.
#pragma once

class QPrinter;
class QWidget;

namespace trevlo {

class CLanguageModule;
class CTrevloInventoryManagerDoc;
class CTrevloInventoryManagerListView;
class IListPrintSource;

enum class PrintAction { Setup, Print, Direct, Preview };

// Runs the printing command (57606 to 57609) over parent.
void RunPrintCommand(PrintAction action, CTrevloInventoryManagerDoc& document,
                     CTrevloInventoryManagerListView& list, QPrinter& printer, QWidget* parent);
// The same over any list: Setup opens the page set-up, Print the print
// dialog and then prints, Direct prints at once, Preview shows the pages.
void RunPrintCommand(PrintAction action, const IListPrintSource& source, const CLanguageModule& module,
                     QPrinter& printer, QWidget* parent);

// Prints source on printer: the pages of the printer's page range, in its
// page order, as many copies as it asks for and does not make itself. False
// when the printer cannot be painted on or the range holds no page.
bool PrintList(const IListPrintSource& source, const CLanguageModule& module, QPrinter& printer);

}  // namespace trevlo
