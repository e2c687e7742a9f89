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
// Native path -> Windows-1252 path with '/' separators.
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
bool CopiarArquivo(std::string_view de, std::string_view para);   // replaces, via GravacaoSegura
bool CriarPastas(std::string_view caminhoAnsi);
bool LerArquivoInteiro(std::string_view caminhoAnsi, std::string& conteudo);
// Writes the whole content through GravacaoSegura.
bool GravarArquivoInteiro(std::string_view caminhoAnsi, std::string_view conteudo);

// Path pieces on Windows-1252 texts (either separator).
std::string ExtrairNomeArquivo(std::string_view caminho);                   // "a/b/c.bw3" -> "c.bw3"
std::string ExtrairPasta(std::string_view caminho);                         // "a/b/c.bw3" -> "a/b/"
std::string ExtrairExtensao(std::string_view caminho);                      // "c.bw3" -> ".bw3", "" when none
std::string TrocarExtensao(std::string_view caminho, std::string_view ext); // ext with '.'
std::string JuntarCaminho(std::string_view pasta, std::string_view nome);

// Safe replacement: writes go to a temporary file in the target's folder (created
// exclusively, never through a link); every write is checked; Confirmar() flushes, syncs,
// closes and renames over the target, keeping the target's permission bits. Without
// Confirmar the temporary file is removed and the target stays as it was. A target that is
// a symbolic link is replaced at the file the link points to, so the link survives.
class GravacaoSegura {
public:
    explicit GravacaoSegura(std::string_view caminhoAnsi);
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
    // true only when everything was written, flushed, closed and renamed.
    bool Confirmar();
    void Descartar();

private:
    std::filesystem::path destino_;    // native
    std::filesystem::path temporario_; // native; empty when none was created
    std::FILE* arquivo_ = nullptr;
    bool falhou_ = false;
};

} // namespace plat
