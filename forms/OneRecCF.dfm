inherited frmOneRec: TfrmOneRec
  BorderIcons = []
  BorderStyle = bsDialog
  Caption = 'frmOneRec'
  ClientHeight = 289
  ClientWidth = 453
  OnActivate = FormActivate
  OnClose = FormClose
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnKeyPress = FormKeyPress
  OnPaint = FormPaint
  OnShow = FormShow
  object PageCtrl: TExtPageControl
    Left = 0
    Top = 0
    Width = 453
    Height = 237
    ActivePage = Tbs1
    Align = alClient
    TabOrder = 0
    object Tbs1: TTabSheet
      Caption = '录入公司信息'
    end
  end
  object Status: TStatusBar
    Left = 0
    Top = 270
    Width = 453
    Height = 19
    Panels = <
      item
        Text = '浏览'
        Width = 40
      end
      item
        Width = 300
      end
      item
        Width = 60
      end>
    SimplePanel = False
    SizeGrip = False
  end
  object Panel1: TPanel
    Left = 0
    Top = 237
    Width = 453
    Height = 33
    Align = alBottom
    TabOrder = 1
    object btnOK: TBitBtn
      Left = 310
      Top = 5
      Width = 61
      Height = 23
      Caption = '保存'
      Default = True
      TabOrder = 0
      OnClick = btnOKClick
    end
    object btnCancel: TBitBtn
      Left = 373
      Top = 5
      Width = 61
      Height = 23
      Cancel = True
      Caption = '取消'
      TabOrder = 1
      OnClick = btnCancelClick
    end
  end
end
