#pragma once
// The native tagged stream: the one storage syntax of the project file, the combinations
// file and every entity and list saver. A flat sequence of typed items, written in the text
// form (one tag line, then the value line or lines) and read back in the text form or in
// the older binary form (tag byte, little-endian value).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Arquivos.h"

// Item tags.
enum TagNativa : int {
    TAG_BYTE = 1,
    TAG_INT = 2,
    TAG_DOUBLE = 3,
    TAG_TEXTO = 4,
    TAG_INICIO_BLOCO = 5,
    TAG_INICIO_ENTIDADE = 6,
    TAG_FIM_BLOCO = 7,
    TAG_FIM_ENTIDADE = 8,
    TAG_DADOS = 9,
    TAG_JANELA_VERSAO = 'V',
    TAG_FIM_JANELA = 'E',
    TAG_FIM_ARQUIVO = 255,
};

// The format version this program reads and writes; version windows are judged against it.
constexpr std::int32_t VersaoFormatoNativo = 44;
// Value of a version window's close item.
constexpr std::int32_t MarcaFimJanela = 26855007;
// Longest string, block name or entity name the stream holds (the binary length byte
// counts the terminator too).
constexpr std::size_t TamanhoMaximoTextoNativo = 254;
// Bytes per line of a blob in the text form (20 groups of 4 characters, 3 bytes each).
constexpr std::size_t BytesPorLinhaDados = 60;
constexpr std::size_t CaracteresPorLinhaDados = 80;

// Blob text encoding: one line of up to 60 bytes as 80 characters (see C_NativeOut.cpp).
std::string CodificarLinhaDados(const std::uint8_t* dados, std::size_t n);
// Decodes up to `n` bytes of one line into `destino`; false when a character needed for
// those bytes is missing or outside the alphabet.
bool DecodificarLinhaDados(std::string_view linha, std::uint8_t* destino, std::size_t n);

class CNativeOut {
public:
    // Creates the file (written beside the target and moved into place only when the whole
    // stream was written, see Fechar), starts the progress window with "Salvando arquivo..."
    // when asked, and writes the magic and the banner.
    CNativeOut(std::string_view nomeArquivo, bool modoTexto = true, bool mostrarProgresso = false);
    ~CNativeOut();
    CNativeOut(const CNativeOut&) = delete;
    CNativeOut& operator=(const CNativeOut&) = delete;

    // The format version being written; the stream does not use it, entity writers do.
    std::int32_t VersaoArquivo = 0;
    // Begin items the caller expects to write, for the progress gauge.
    std::int32_t BlocosPrevistos = 100;

    bool ModoTexto() const { return modoTexto_; }
    // True while the file is open and every write so far succeeded.
    bool Aberto() const;
    bool Falhou() const { return falhou_; }
    const std::string& NomeArquivo() const { return nomeArquivo_; }
    std::int32_t BlocosEscritos() const { return blocosEscritos_; }

    void EscreverByte(std::uint8_t valor);
    void EscreverInt(std::int32_t valor);
    void EscreverDouble(double valor);
    // At most 254 characters are written (up to the first zero byte); CR and LF become
    // blanks, so a text can never shift the items after it.
    void EscreverTexto(std::string_view texto);
    void IniciarBloco(std::string_view nome);
    void IniciarEntidade(std::string_view nome);
    void FinalizarBloco();
    void FinalizarEntidade();
    void EscreverDados(const void* dados, std::size_t tamanho);
    void IniciarJanelaVersao(std::int32_t menor, std::int32_t maior);
    void FinalizarJanelaVersao();
    // Ends the stream; nothing is written after it.
    void FinalizarArquivo();

    // Ends the writing without replacing the target: true when the whole stream is complete
    // on disk beside it, so the caller can act before Fechar moves it into place.
    bool Concluir();
    // Closes the progress window and the file. The file takes the target's name only when
    // the end-of-file item was written and every write succeeded; otherwise the target
    // stays as it was. True when the file was written whole. Called by the destructor too.
    bool Fechar();

    // The text form of a string as it will be written (cut and without line breaks).
    static std::string TextoGravavel(std::string_view texto);

private:
    void Gravar(std::string_view bytes);
    void GravarTag(int tag);
    void GravarLinha(std::string_view linha);
    void GravarInt32Binario(std::int32_t valor);
    void GravarTextoBinario(std::string_view texto);
    void GravarNome(int tag, std::string_view nome);
    void AvancarProgresso();

    std::string nomeArquivo_;
    bool modoTexto_ = true;
    bool mostrarProgresso_ = false;
    std::unique_ptr<plat::GravacaoSegura> fluxo_;
    bool falhou_ = false;
    bool finalizado_ = false;
    bool fechado_ = false;
    bool gravado_ = false;
    std::int32_t blocosEscritos_ = 0;
};

class CNativeIn {
public:
    // Opens the file, starts the progress window with "Abrindo arquivo...", checks the
    // magic ("TEXT" or "BINA") and reads the banner. A file that cannot be opened or is not
    // a stream leaves the reader closed: every read then fails.
    explicit CNativeIn(std::string_view nomeArquivo);
    ~CNativeIn();
    CNativeIn(const CNativeIn&) = delete;
    CNativeIn& operator=(const CNativeIn&) = delete;

    // The format version of the file; set by the caller once it has read it.
    std::int32_t VersaoArquivo = 0;

    bool Aberto() const { return fluxo_ != nullptr; }
    bool ModoTexto() const { return modoTexto_; }
    const std::string& NomeArquivo() const { return nomeArquivo_; }
    // Text form: lines from the start of the file to the read position (a block lookup sets
    // it to the lines before the block); binary form: entity begins read.
    std::int32_t LinhaAtual() const { return linhaAtual_; }
    std::int64_t TamanhoArquivo() const { return tamanhoArquivo_; }
    // Bytes from the read position to the end of the file (0 once closed): a bound on what
    // a count read from the file can stand for.
    std::int64_t BytesRestantes() const;
    const std::string& Banner() const { return banner_; }
    // The last line written to the "_elog" file by this reader ("" when none).
    const std::string& UltimoErro() const { return ultimoErro_; }
    // The same error in one line for the user, naming where it lies ("Dado inválido na linha
    // 12: Número real inválido: 1,5"); "" when none.
    const std::string& Erro() const { return erro_; }

    // Value reads: true when the item was read; the output is untouched otherwise.
    bool LerByte(std::uint8_t& valor);
    bool LerInt(std::int32_t& valor);
    bool LerDouble(double& valor);
    bool LerFloat(float& valor);
    // At most 254 characters.
    bool LerTexto(std::string& texto);
    // A value read whole that its field cannot take: the file is damaged there. Records the
    // detail with the line (Erro()), closes the stream and answers false.
    bool RecusarDado(const std::string& detalhe) {
        RegistrarDanificado(detalhe);
        return false;
    }
    // At most tamanho - 1 characters (nothing is read when tamanho < 1).
    bool LerTextoTam(std::string& texto, std::size_t tamanho);
    // Into a fixed field of `tamanho` bytes, zero-terminated.
    bool LerTextoTam(char* buffer, std::size_t tamanho);
    // Reads a blob when `tamanho` (the expected count) is positive and stores the count
    // found into it; empty when nothing was read or the blob is empty.
    std::vector<std::uint8_t> LerDados(std::int32_t& tamanho);

    bool LerInicioBloco(std::string_view nome);
    bool LerInicioEntidade(std::string_view nome);
    bool LerFimBloco();
    bool LerFimEntidade();
    // Text form only: skips past the end of the block or entity whose begin was read last.
    bool PularBloco();
    // True when the stream holds its end-of-file item, that is, it was written to its end. The
    // text form looks the item up as blocks are looked up; the binary form reads it next.
    bool LerFimArquivo();

private:
    // Text form.
    bool LerLinha(std::string& linha, std::size_t limite = 4096);
    bool LerTagTexto(int tag, std::string& tagLinha, bool janela);
    bool LerValorTexto(std::string& valor, std::size_t limite = 4096);
    bool ProcurarBloco(std::string_view nome);
    // Positions before the first pair of lines `tag`, `valor`; false (at the end of the
    // file) when there is none. `tag` is a block begin or the end of the file: the pairs
    // those tags start are indexed in one pass over the file, at the first lookup.
    bool ProcurarItem(std::string_view tag, std::string_view valor);
    bool MontarIndiceItens();
    bool TratarJanelaVersao(std::string& tagLinha);
    // Binary form.
    bool LerBytes(void* destino, std::size_t n);
    bool LerTagBinaria(int tag, int& lida);
    bool ExigirTagBinaria(int tag);
    bool LerInt32Binario(std::int32_t& valor);
    bool LerTextoBinario(std::string& texto, std::size_t limite);
    // Shared.
    bool LerNumeroTexto(int tag, long long& inteiro);
    bool LerRealTexto(double& valor);
    bool LerTextoItem(std::string& texto, std::size_t limite);
    bool LerInicio(int tag, std::string_view nome);
    bool LerFim(int tag, std::string_view valorEsperado);
    void RegistrarErro(int requisitado, const std::string& lido, std::int64_t offset);
    static std::string TextoRegistravel(std::string_view lido);
    void RegistrarDanificado(const std::string& detalhe);
    void Registrar(const std::string& mensagem);
    void Fechar();
    void AtualizarProgresso();
    std::int64_t Posicao() const;

    std::string nomeArquivo_;
    bool modoTexto_ = false;
    // A text stream an editor saved as UTF-8 with its mark: its texts are read into the code page.
    bool utf8_ = false;
    plat::ArquivoPtr fluxo_;
    bool progressoIniciado_ = false;
    std::int32_t linhaAtual_ = 0;
    std::int64_t tamanhoArquivo_ = 0;
    // Read position, counted by the reader: asking the file costs a system call each time.
    std::int64_t posicao_ = 0;
    // Where an indexed pair starts: its byte offset and the lines before it.
    struct InicioItem {
        std::int64_t offset;
        std::int32_t linhasAntes;
    };
    // Tag line and value line joined by a line feed (neither holds one) -> first such pair.
    std::unordered_map<std::string, InicioItem> indiceItens_;
    bool indiceMontado_ = false;
    std::int32_t linhasArquivo_ = 0;
    std::string banner_;
    std::string ultimoErro_;
    std::string erro_;
};
