#pragma once
// File importers: a file read into the model through the three services a plug-in gets
// (add a node, add a bar, the host operations), so the importers know nothing of the
// model's classes. The creator fills the pairs and calls Importar once.
#include <cstdio>
#include <string>
#include <string_view>

#include "Arquivos.h"
#include "OperacoesHost.h"
#include "S_PlugInModule.h"

class CImport {
public:
    CImport() = default;
    virtual ~CImport() = default;
    CImport(const CImport&) = delete;
    CImport& operator=(const CImport&) = delete;

    // 1 when the file was imported; 0 when it could not be opened or was refused, with the
    // reason in Erro(). The base imports nothing.
    virtual int Importar(const std::string& arquivo);
    // Why the last Importar answered 0, as the message window shows it.
    const std::string& Erro() const { return erro_; }

    ParServicoHost<FuncaoHostAdicionarNo> HostAdicionarNo;
    ParServicoHost<FuncaoHostAdicionarBarra> HostAdicionarBarra;
    ParServicoHost<FuncaoHostOperacao> HostOperacao;

protected:
    bool ServicosLigados() const {
        return HostAdicionarNo.Funcao && HostAdicionarBarra.Funcao && HostOperacao.Funcao;
    }
    int AdicionarNo(float x, float y, float z, float tolerancia) const {
        return HostAdicionarNo.Funcao(HostAdicionarNo.Contexto, -1, x, y, z, tolerancia);
    }
    int AdicionarBarra(int no1, int no2) const {
        return HostAdicionarBarra.Funcao(HostAdicionarBarra.Contexto, -1, no1, no2);
    }
    int Operacao(int indice, int codigo, void* buffer) const {
        return HostOperacao.Funcao(HostOperacao.Contexto, indice, codigo, buffer);
    }
    void DefinirErro(std::string texto) { erro_ = std::move(texto); }

private:
    std::string erro_;
};

// Text lines of any length, LF or CR LF, read in whole; a UTF-8 mark at the file's start is
// dropped (plat::SemMarcaUtf8).
class CLeitorLinhas {
public:
    explicit CLeitorLinhas(std::string_view arquivo);
    bool Aberto() const { return arquivo_ != nullptr; }
    // The file started with that mark: the texts its lines hold are UTF-8.
    bool EmUtf8() const { return utf8_; }
    // The next line without its line end; false at the end of the file (or a read error,
    // which Falhou() tells).
    bool Ler(std::string& linha);
    bool Falhou() const { return arquivo_ && std::ferror(arquivo_.get()); }
    // Lines read so far.
    long Numero() const { return numero_; }
    // A line a text record may hold: no control character (a tab aside). A NUL, a lone CR or
    // any other such byte in a record is damage: a token read up to it, or past it, would be
    // a value nobody wrote ("U<NUL>3" taken as "U" and "3").
    static bool SemControle(std::string_view linha);

private:
    plat::ArquivoPtr arquivo_;
    long numero_ = 0;
    bool utf8_ = false;
};
