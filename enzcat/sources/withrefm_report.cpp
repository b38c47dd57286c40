/*
 * Words a failed pass over an enzyme file for standard error. The statuses are tested one by one,
 * each branch reporting and returning, and whatever is left at the end is told as a format error,
 * so the report is meant only for a pass that failed. The caller's consequence closes each message
 * except that of a plain system error.
 */
#include "enzcat/sources/withrefm_report.h"

#include "enzcat/cli/operand_kind.h"

namespace enzsplit::enzcat {

std::string MissingReferenceText(const std::string& path, const WithrefmPass& pass) {
  if (pass.reference.empty()) {
    return "EMBOSS's reference file, which holds them, cannot be told from the name " + path +
           " (embossre.ref beside embossre.enz, emboss_r.NNN beside emboss_e.NNN): name it with "
           "--reference FILE";
  }
  // The problem is set in mid-sentence, so it must read on from "which holds them," and carry no
  // file name of its own.
  return "EMBOSS's reference file " + pass.reference + ", which holds them, " +
         pass.referenceProblem + ": name it with --reference FILE where it is elsewhere";
}

void ReportWithrefmFailure(const CommandIo& io, const std::string& path, const WithrefmPass& pass,
                           std::string_view consequence) {
  if (pass.status == WithrefmPass::Status::Failed) {
    // An empty failedPath means that the file at fault is `path` itself.
    const std::string& failed = pass.failedPath.empty() ? path : pass.failedPath;
    // A problem in words wins over the error number. It is joined straight to the file name, so it
    // must bring its own punctuation.
    if (!pass.problem.empty()) {
      ReportProblem(io, failed + pass.problem + std::string(consequence));
    } else {
      ReportSystemError(io, failed, pass.errorNumber);
    }
    return;
  }
  if (pass.status == WithrefmPass::Status::WrongKind) {
    ReportProblem(io, path + KindRefusal(pass.format, Operand::Rebase) + std::string(consequence));
    return;
  }
  if (pass.status == WithrefmPass::Status::NoReference) {
    ReportProblem(io, path + ": --supplier and --commercial need the supplier letters; " +
                          MissingReferenceText(path, pass) + std::string(consequence));
    return;
  }
  if (pass.status == WithrefmPass::Status::SupplierFileBroken) {
    // The line number belongs to mismatchFile, not to `path`, which is named only as the file it
    // should go with.
    ReportProblem(io, pass.mismatchFile + ":" + std::to_string(pass.error.line) +
                          ": not EMBOSS's supplier file for " + path + ": " + pass.error.message +
                          std::string(consequence));
    return;
  }
  if (pass.status == WithrefmPass::Status::ReferenceMismatch) {
    ReportProblem(io, pass.reference + " does not match " + path + ": " + pass.mismatchFile + ":" +
                          std::to_string(pass.error.line) + ": " + pass.error.message +
                          std::string(consequence));
    return;
  }
  const std::string where =
      pass.error.line > 0 ? path + ":" + std::to_string(pass.error.line) + ": " : path + ": ";
  TellOnStandardError(io, where +
                              (pass.emboss ? "not an EMBOSS pattern file as expected: "
                                           : "not a withrefm file as expected: ") +
                              pass.error.message + std::string(consequence));
}

}  // namespace enzsplit::enzcat
