#pragma once
// Files and folders. Paths in memory are Windows-1252 texts in which '\' and '/' are both
// folder separators; they become UTF-8 only when handed to the operating system here.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

// Windows-1252 path (either separator) -> native path.
std::filesystem::path CaminhoNativo(std::string_view caminhoAnsi);
// Native path -> Windows-1252 path with '/' separators; a character the code page lacks is
// kept (Utf8ParaAnsiNativo), so the path names the same file when handed back.
std::string CaminhoAnsi(const std::filesystem::path& p);

// fopen on the native path; nullptr on failure.
std::FILE* AbrirArquivo(std::string_view caminhoAnsi, const char* modo);
struct FechaArquivo {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using ArquivoPtr = std::unique_ptr<std::FILE, FechaArquivo>;

bool ArquivoExiste(std::string_view caminhoAnsi);
bool PastaExiste(std::string_view caminhoAnsi);
bool ApagarArquivo(std::string_view caminhoAnsi);
bool RenomearArquivo(std::string_view de, std::string_view para); // replaces the target
enum class AlvoLink;
// Replaces `para` via GravacaoSegura; true only when the copy is complete in its place.
bool CopiarArquivo(std::string_view de, std::string_view para, AlvoLink link);
bool CopiarArquivo(std::string_view de, std::string_view para);
bool CriarPastas(std::string_view caminhoAnsi);
bool LerArquivoInteiro(std::string_view caminhoAnsi, std::string& conteudo);
// Writes the whole content through GravacaoSegura.
bool GravarArquivoInteiro(std::string_view caminhoAnsi, std::string_view conteudo);

// Appends to a side file beside a user's file (a log): created when missing, never opened
// through a link, and written only when it is a regular file of this user with no other
// name. True when the whole text was written.
bool AcrescentarArquivoLateral(std::string_view caminhoAnsi, std::string_view texto);

// Path pieces on Windows-1252 texts (either separator).
std::string ExtrairNomeArquivo(std::string_view caminho);                   // "a/b/c.bw3" -> "c.bw3"
std::string ExtrairPasta(std::string_view caminho);                         // "a/b/c.bw3" -> "a/b/"
std::string ExtrairExtensao(std::string_view caminho);                      // "c.bw3" -> ".bw3", "" when none
std::string TrocarExtensao(std::string_view caminho, std::string_view ext); // ext with '.'
std::string JuntarCaminho(std::string_view pasta, std::string_view nome);

// What a safe replacement does with a target that is a symbolic link: the user's own file
// name is replaced at the file it points to (the link survives); a side file of ours (a
// backup) replaces the link itself, so a planted link never leads the write elsewhere.
enum class AlvoLink { Seguir, Substituir };

// Safe replacement: writes go to a temporary file under a fresh name in the target's folder
// (created exclusively, never through a link, named with the process number: the temporaries
// of the same target left by a process that no longer runs are removed first); every write
// is checked; Concluir() flushes, syncs and closes it, Confirmar() does what Concluir has not
// done yet and renames over the target, keeping the target's permission bits. Without
// Confirmar the temporary file is removed and the target stays as it was. A target that is a
// symbolic link is treated as `link` says; a regular file this process may not write (read-only)
// is not replaced: the write fails from the start.
class GravacaoSegura {
public:
    explicit GravacaoSegura(std::string_view caminhoAnsi, AlvoLink link = AlvoLink::Seguir);
    ~GravacaoSegura();
    GravacaoSegura(const GravacaoSegura&) = delete;
    GravacaoSegura& operator=(const GravacaoSegura&) = delete;

    bool Aberto() const { return arquivo_ != nullptr && !falhou_; }
    std::FILE* Arquivo() { return arquivo_; } // for writers that need a FILE*
    bool Escrever(const void* dados, std::size_t n);
    bool Escrever(std::string_view texto) { return Escrever(texto.data(), texto.size()); }
    // Marks the write as failed (a writer that checked a fprintf itself).
    void MarcarFalha() { falhou_ = true; }
    bool Falhou() const { return falhou_; }
    // The temporary file complete on disk, the target not replaced yet (so a caller can
    // act between the two, such as keeping a backup of the target). True when it is.
    bool Concluir();
    // true only when everything was written, flushed, closed and renamed.
    bool Confirmar();
    void Descartar();

private:
    std::filesystem::path destino_;    // native
    std::filesystem::path temporario_; // native; empty when none was created
    std::FILE* arquivo_ = nullptr;
    bool falhou_ = false;
    bool concluido_ = false;
};

} // namespace plat
